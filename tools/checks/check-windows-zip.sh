#!/usr/bin/env bash
# Follows the Windows README from the zip alone, under Wine: in a fresh Wine
# prefix, unzips the zip into C:\ダウンロード　フォルダ\dotkiln (Japanese
# characters and a full-width space), puts the stand-ins for potrace,
# FontForge and ttx where the README has the user install the real ones
# (potrace.exe beside dotkiln.exe, FontForge under C:\Program Files, ttx in a
# folder on PATH), maps the card image to D:\dumps\card.pce, and runs the
# README's command for every font type from the unzipped folder, first with
# no program installed (the zip's configurations choose dotkiln's own
# builder: a TTF, an OTB and a WOFF2 each), then with "batch"."builder"
# "tools" (the three programs called). Each must end with exit status 0,
# report a finished font, and write the BDF font and tiles of the Linux
# build byte for byte. Also
# checks dotkiln.exe's manifest, the zip against README.txt's table, and
# that the web page dotkiln.html is beside dotkiln.exe.
#
#   tools/checks/check-windows-zip.sh ZIP LINUX_DOTKILN SAMPLE_DIR STAND_INS WORK_DIR
#
# SAMPLE_DIR is made by `/usr/bin/python3 tools/checks/make_sample.py SAMPLE_DIR`;
# STAND_INS holds potrace.exe, fontforge.exe and ttx.exe of the Windows
# build (build-windows/tests/windows/stand-ins); WORK_DIR is emptied first.
set -euo pipefail
if [ $# -ne 5 ]; then
  sed -n '13p' "$0" | sed 's/^# *//' >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=$(realpath "$1")
linux=$(realpath "$2")
sample=$(realpath "$3")
stand_ins=$(realpath "$4")
work=$5
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

# Wine writes Windows file names to Linux in the locale's character set: a
# UTF-8 one, as a Windows file system takes any name.
export LC_ALL=C.UTF-8
# A Wine prefix of its own, made now, with a D: drive for the dumps.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
start=$(date +%s)
wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
wineserver -w
echo "fresh Wine prefix: $(($(date +%s) - start)) s"
mkdir -p "$work/d/dumps"
cp "$sample/system_card.pce" "$work/d/dumps/card.pce"
ln -s "$work/d" "$WINEPREFIX/dosdevices/d:"

folder="$WINEPREFIX/drive_c/ダウンロード　フォルダ/dotkiln"
mkdir -p "$folder"
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$folder"
/usr/bin/python3 "$root/tools/checks/check_windows_manifest.py" "$folder/dotkiln.exe"
/usr/bin/python3 "$root/tools/checks/check_windows_zip_contents.py" "$zip"
# The web page beside dotkiln.exe, the one the Linux build makes.
if ! grep -q "connect-src 'none'" "$folder/dotkiln.html" 2> /dev/null; then
  echo "the zip holds no web page dotkiln.html beside dotkiln.exe (the build makes it when emscripten" \
       "and the WebAssembly woff2 are installed: tools/install-web-deps.sh)" >&2
  exit 1
fi

/usr/bin/python3 "$root/tools/checks/check_kit_run.py" reference "$linux" "$sample" "$work/reference"
failures=0
# Every font type of the program's table (a failure to read it stops the check).
font_types=$(cd "$root/tools/ship" && /usr/bin/python3 -m dotkiln_ship.font_types)
# The README's command with the zip's configurations: dotkiln's own builder,
# no other program installed, gives every type's TTF, OTB and WOFF2.
for type in $font_types; do
  if ! /usr/bin/python3 "$root/tools/checks/check_kit_run.py" run "$work/reference" "$folder" "$type" -- \
      wine dotkiln.exe -batch -font_type "$type" -image 'D:\dumps\card.pce' -config "dotkiln$type.json" ||
     ! /usr/bin/python3 "$root/tools/checks/check_kit_run.py" finished "$folder" -- \
      wine dotkiln.exe -batch -image 'D:\dumps\card.pce' -config "dotkiln$type.json"; then
    failures=$((failures + 1))
  fi
done

cp "$stand_ins/potrace.exe" "$folder/potrace.exe"
mkdir -p "$WINEPREFIX/drive_c/Program Files/FontForgeBuilds/bin" "$WINEPREFIX/drive_c/Python/Scripts"
cp "$stand_ins/fontforge.exe" "$WINEPREFIX/drive_c/Program Files/FontForgeBuilds/bin/fontforge.exe"
cp "$stand_ins/ttx.exe" "$WINEPREFIX/drive_c/Python/Scripts/ttx.exe"
# Wine adds WINEPATH to the PATH a Windows program sees.
export WINEPATH='C:\Python\Scripts'

# The programs' way, as README.txt has the user switch to it: "builder"
# "tools" in a copy of the configuration.
for type in $font_types; do
  log=$work/stand-ins-$type.log
  export DOTKILN_STAND_IN_LOG=$log
  /usr/bin/python3 -c 'import json, sys
config = json.load(open(sys.argv[1], encoding="utf-8"))
config["batch"]["builder"] = "tools"
for key in ("otb", "woff2"):
    config["batch"].pop(key, None)
json.dump(config, open(sys.argv[2], "w", encoding="utf-8"), indent=2)' "$folder/dotkiln$type.json" "$folder/tools$type.json"
  if ! /usr/bin/python3 "$root/tools/checks/check_kit_run.py" run "$work/reference" "$folder" "$type" -- \
      wine dotkiln.exe -batch -font_type "$type" -image 'D:\dumps\card.pce' -config "tools$type.json"; then
    failures=$((failures + 1))
    continue
  fi
  for program in potrace fontforge ttx; do
    if ! grep -qx "$program" "$log"; then
      echo "FAIL font type $type: $program was not run where the README installs it" >&2
      failures=$((failures + 1))
    fi
  done
done
# The card dropped on dotkiln.exe: one argument, from a folder that is not
# the program's, gives the fonts the Linux build's card mode gives.
mkdir -p "$work/elsewhere" "$work/linux-card"
cp "$sample/system_card.pce" "$work/linux-card/card.pce"
"$linux" "$work/linux-card/card.pce" > "$work/linux-card.log"
if ! (cd "$work/elsewhere" && wine "$folder/dotkiln.exe" 'D:\dumps\card.pce' > "$work/card-mode.log" 2>&1); then
  echo "FAIL the card dropped on dotkiln.exe:" >&2
  cat "$work/card-mode.log" >&2
  failures=$((failures + 1))
elif ! diff -r "$work/linux-card/card-fonts" "$work/d/dumps/card-fonts" >&2; then
  echo "FAIL the card dropped on dotkiln.exe gave other fonts than the Linux build's card mode" >&2
  failures=$((failures + 1))
fi
if [ "$failures" -gt 0 ]; then
  echo "the zip's README commands failed $failures times (details in $work)" >&2
  exit 1
fi
echo "$(basename "$zip"): the README's commands work from $folder, as the Linux build"
