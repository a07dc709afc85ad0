#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, installs it on this
# machine with apt-get, and checks that it works as installed: `dotkiln -h`
# runs from PATH, `man -w dotkiln` finds the man page, the package declares
# its run-time dependencies and recommends the batch programs, its
# copyright file is in Debian's machine-readable format
# (tools/checks/check_debian_copyright.py), and the web page is at
# /usr/share/dotkiln/web/dotkiln.html when the build makes it. Then
# it follows the package's README: in an empty folder holding only a card
# image (the sample's), the documented command with the installed kit, for
# every font type, must give the BDF font and tiles of the repository build
# (BUILD_DIR/dotkiln) byte for byte, and for type 16 in batch mode, with the
# real programs, a finished font that passes tools/checks/check_finished_font.py;
# in batch mode with nothing on the PATH, every type's TTF, OTB and WOFF2 (the
# kit's configurations choose dotkiln's own builder); and card mode
# (`dotkiln CARD`, the card alone) must find the installed kit and make the
# 21 files the build's program makes.
# Removes the package again unless it was installed before.
#
#   bash tools/checks/check-package.sh BUILD_DIR SAMPLE_DIR
#
# SAMPLE_DIR is made by `/usr/bin/python3 tools/checks/make_sample.py SAMPLE_DIR`.
# Needs root or sudo, and dpkg-dev and man-db (tools/install-test-deps.sh).
set -euo pipefail
if [ $# -ne 2 ] || [ ! -f "$1/CPackConfig.cmake" ] || [ ! -f "$2/system_card.pce" ]; then
  echo "usage: $0 BUILD_DIR SAMPLE_DIR (a folder configured with cmake, holding CPackConfig.cmake;" \
       "the sample tools/checks/make_sample.py makes)" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
sample=$(cd "$2" && pwd)
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "check-package: $*" >&2
  exit 1
}

# The web page is in the package when the build makes it (emscripten installed).
page_target=
targets=$(cmake --build "$build" --target help)
if grep -qw dotkiln_web <<< "$targets"; then page_target=dotkiln_web; fi
cmake --build "$build" -j "$(nproc)" --target dotkiln dotkiln_man_page dotkiln_kit dotkiln_copyright $page_target
packages="$build/packages"
rm -rf "$packages"
(cd "$build" && cpack -G DEB -B "$packages")
shopt -s nullglob
debs=("$packages"/dotkiln_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages named dotkiln_*.deb in $packages, not one"
deb=${debs[0]}
echo "package: $deb"
# Its copyright file: machine-readable, naming files the package holds.
/usr/bin/python3 "$root/tools/checks/check_debian_copyright.py" "$deb" || fail "$deb: its copyright file is wrong"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
# The C and C++ run-time libraries must be there: without them the program does not start.
for library in libc6 libstdc++6; do
  tr ',|' '\n\n' <<< "$depends" | awk '{print $1}' | grep -qxF -- "$library" ||
    fail "Depends lacks $library (is dpkg-shlibdeps from dpkg-dev installed?)"
done
for program in potrace fontforge-nox fonttools; do
  [[ "$recommends" == *"$program"* ]] || fail "Recommends lacks $program"
done

installed_before=no
if dpkg-query -W -f '${Status}' dotkiln 2>/dev/null | grep -q 'install ok installed'; then
  installed_before=yes
fi
remove_package() {
  if [ "$installed_before" = no ]; then
    $SUDO apt-get remove -y dotkiln > /dev/null
  fi
}
trap remove_package EXIT
$SUDO apt-get install -y --reinstall "$deb"

# From a folder of its own, with PATH only the system folders, so no build
# tree and no /usr/local copy stand in for the installed program.
scratch=$(mktemp -d)
trap 'remove_package; rm -rf "$scratch"' EXIT
program=$(cd "$scratch" && PATH=/usr/sbin:/usr/bin:/sbin:/bin command -v dotkiln) ||
  fail "dotkiln is not on PATH after installing $deb"
owner=$(dpkg -S "$program" 2> /dev/null | cut -d: -f1) || true
[ "$owner" = dotkiln ] || fail "$program does not come from the dotkiln package"
if [ -n "$page_target" ]; then
  page=/usr/share/dotkiln/web/dotkiln.html
  [ "$(dpkg -S "$page" 2> /dev/null | cut -d: -f1)" = dotkiln ] || fail "the package does not install $page"
  cmp -s "$page" "$build/web/dotkiln.html" || fail "$page is not the build's web/dotkiln.html"
  echo "the web page: $page"
fi
if ! (cd "$scratch" && PATH=/usr/sbin:/usr/bin:/sbin:/bin dotkiln -h > usage.txt 2>&1); then
  cat "$scratch/usage.txt" >&2
  fail "dotkiln -h did not exit with status 0"
fi
grep -q -- '-font_type' "$scratch/usage.txt" || fail "dotkiln -h printed no usage summary"
echo "dotkiln -h from PATH ($program): exit status 0"
page=$(man -w dotkiln) || fail "man -w dotkiln finds no page (is man-db installed?)"
[ "$(dpkg -S "$page" 2> /dev/null | cut -d: -f1)" = dotkiln ] || fail "$page does not come from the dotkiln package"
man -P cat dotkiln 2> /dev/null | grep -q 'EXIT STATUS' || fail "man dotkiln shows no EXIT STATUS section"
echo "man -w dotkiln: $page"

# The kit, where the package's README says, every file from the package.
kit=/usr/share/dotkiln
for name in $(/usr/bin/python3 "$root/tools/ship/make_kit.py" --list); do
  [ "$(dpkg -S "$kit/$name" 2> /dev/null | cut -d: -f1)" = dotkiln ] || fail "$kit/$name does not come from the package"
done
readme=/usr/share/doc/dotkiln/README.md
grep -qF -- "-config $kit/dotkiln16.json" "$readme" || fail "$readme does not give the command with the installed kit"
echo "kit: $kit"
# The fontconfig file for the fonts of any card, where the package's README says.
fontconfig_file=$kit/69-pcengine-fonts.conf
[ "$(dpkg -S "$fontconfig_file" 2> /dev/null | cut -d: -f1)" = dotkiln ] || fail "$fontconfig_file does not come from the package"
grep -qF -- "$fontconfig_file" "$readme" || fail "$readme does not say where the fontconfig file is"
echo "fontconfig file: $fontconfig_file"

# A first run, in a folder without dotkiln.json: the message names the kit's
# configurations where the package put them.
mkdir "$scratch/first"
if (cd "$scratch/first" && PATH=/usr/sbin:/usr/bin:/sbin:/bin dotkiln > out.txt 2> err.txt); then
  fail "dotkiln without a configuration exited with status 0"
fi
grep -qF -- "dotkiln -config $kit/dotkiln12.json -image CARD" "$scratch/first/err.txt" ||
  fail "dotkiln without a configuration does not name the kit's: $(cat "$scratch/first/err.txt")"
echo "first run: names $kit/dotkiln12.json"

# The README's commands, in a folder that holds only a card image.
reference=$scratch/reference
run=$scratch/run
mkdir "$run"
cp "$sample/system_card.pce" "$run/mycard.pce"
/usr/bin/python3 "$root/tools/checks/check_kit_run.py" reference "$build/dotkiln" "$sample" "$reference"
# Every font type of the program's table (a failure to read it stops the check).
font_types=$(cd "$root/tools/ship" && /usr/bin/python3 -m dotkiln_ship.font_types)
# 16 in batch mode below.
for type in $font_types; do
  [ "$type" != 16 ] || continue
  PATH=/usr/sbin:/usr/bin:/sbin:/bin /usr/bin/python3 "$root/tools/checks/check_kit_run.py" run "$reference" "$run" "$type" -- \
    dotkiln -font_type "$type" -image mycard.pce -config "$kit/dotkiln$type.json"
done
# The programs' way with the real programs, as the README has the user switch
# to it: "builder" "tools" in a copy of the configuration (dotkiln's own
# builder, the kit's choice, is checked with nothing on the PATH below).
/usr/bin/python3 -c 'import json, sys
config = json.load(open(sys.argv[1], encoding="utf-8"))
config["batch"]["builder"] = "tools"
for key in ("otb", "woff2"):
    config["batch"].pop(key, None)
json.dump(config, open(sys.argv[2], "w", encoding="utf-8"), indent=2)' "$kit/dotkiln16.json" "$scratch/tools16.json"
PATH=/usr/sbin:/usr/bin:/sbin:/bin /usr/bin/python3 "$root/tools/checks/check_kit_run.py" run "$reference" "$run" 16 -- \
  dotkiln -batch -font_type 16 -image mycard.pce -config "$scratch/tools16.json"
/usr/bin/python3 "$root/tools/checks/check_finished_font.py" check \
  "$run/pcengine_16_V3.0.ttf" "$run/out16/pcengine16.bdf" "$run/out16/createttf.pe"

# Card mode: the card alone given to the installed program, which finds the
# installed kit, makes the 21 files the build's program makes from its own.
card_reference=$scratch/card_reference
card_run=$scratch/card_run
mkdir "$card_reference" "$card_run"
cp "$sample/system_card.pce" "$card_reference/mycard.pce"
cp "$sample/system_card.pce" "$card_run/mycard.pce"
(cd "$card_reference" && "$build/dotkiln" mycard.pce > out.txt) || fail "the build's dotkiln mycard.pce failed"
if ! (cd "$card_run" && PATH=/usr/sbin:/usr/bin:/sbin:/bin dotkiln mycard.pce > out.txt 2> err.txt); then
  cat "$card_run/err.txt" >&2
  fail "the installed dotkiln mycard.pce did not exit with status 0"
fi
[ ! -s "$card_run/err.txt" ] || fail "the installed dotkiln mycard.pce warned: $(cat "$card_run/err.txt")"
reference_names=$(cd "$card_reference/mycard-fonts" && ls -A)
[ "$(wc -l <<< "$reference_names")" -eq 21 ] || fail "the build's card mode made $(wc -l <<< "$reference_names") files, not 21"
[ "$(cd "$card_run/mycard-fonts" && ls -A)" = "$reference_names" ] ||
  fail "the installed card mode made $(cd "$card_run/mycard-fonts" && ls -A | tr '\n' ' '), not $(tr '\n' ' ' <<< "$reference_names")"
for name in $reference_names; do
  cmp -s "$card_run/mycard-fonts/$name" "$card_reference/mycard-fonts/$name" ||
    fail "the installed card mode's $name is not the build's"
done
cmp -s "$card_run/out.txt" "$card_reference/out.txt" || fail "the installed card mode's console lines are not the build's"
echo "card mode: dotkiln mycard.pce with the installed kit makes the build's 21 files"

# With -batch the kit's configurations need no other program: every type's
# TTF, OTB and WOFF2 with nothing on the PATH.
mkdir "$scratch/empty-path"
for type in $font_types; do
  PATH=$scratch/empty-path /usr/bin/python3 "$root/tools/checks/check_kit_run.py" finished "$run" -- \
    "$program" -batch -image mycard.pce -config "$kit/dotkiln$type.json"
done
echo "check-package: $deb installs, and its README's commands make the fonts"
