#!/usr/bin/env bash
# Runs the Linux dotkiln and dotkiln.exe (under Wine) on the sample, each in a
# copy of it, and checks that they agree for every font type, plain and with
# -verbose: the same exit status (0), console output (but for the paths of the
# last line, which Windows writes with backslashes) and files (the BDF font
# and every tile byte for byte), and the same FontForge script but for the
# tile path, which Windows joins with backslashes. Then a few failures must
# give the same messages and exit statuses.
#
#   tools/checks/check-windows-sample.sh LINUX_DOTKILN WINDOWS_DOTKILN_EXE SAMPLE_DIR WORK_DIR
#
# SAMPLE_DIR is made by `/usr/bin/python3 tools/checks/make_sample.py SAMPLE_DIR`;
# WORK_DIR is emptied first.
set -euo pipefail
if [ $# -ne 4 ]; then
  sed -n '9p' "$0" | sed 's/^# *//' >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(realpath "$1")
windows=$(realpath "$2")
sample=$(realpath "$3")
work=$4
# Wine writes Windows file names to Linux in the locale's character set: a
# UTF-8 one, as a Windows file system takes any name.
export LC_ALL=C.UTF-8
# The Wine prefix tools/install-windows-deps.sh made.
export WINEPREFIX=${DOTKILN_WINDOWS_DEPS:-$root/build-windows-deps}/wine
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
failures=0
checks=0

fail() {
  echo "FAIL $1" >&2
  failures=$((failures + 1))
}

# run SIDE CASE ARGS...: runs one build in a fresh copy of the sample,
# $work/SIDE/CASE, keeping its streams and exit status beside that copy.
run() {
  local side=$1 case_name=$2 status=0
  shift 2
  local copy=$work/$side/$case_name
  mkdir -p "$work/$side"
  cp -r "$sample" "$copy"
  if [ "$side" = linux ]; then
    (cd "$copy" && "$linux" "$@") >"$copy.out" 2>"$copy.err" || status=$?
  else
    (cd "$copy" && wine "$windows" "$@") >"$copy.out" 2>"$copy.err" </dev/null || status=$?
  fi
  echo "$status" >"$copy.status"
}

# same CASE WHAT: the two sides' CASE.WHAT files are identical.
same() {
  checks=$((checks + 1))
  cmp -s "$work/linux/$1.$2" "$work/windows/$1.$2" ||
    fail "$1: $2 differs (diff $work/linux/$1.$2 $work/windows/$1.$2)"
}

# Every font type of the program's table (a failure to read it stops the check).
font_types=$(cd "$root/tools/ship" && /usr/bin/python3 -m dotkiln_ship.font_types)
for type in $font_types; do
  for verbose in "" -verbose; do
    case_name=$type$verbose
    args=(-font_type "$type" -config "dotkiln$type.json" -image system_card.pce)
    [ -z "$verbose" ] || args+=("$verbose")
    run linux "$case_name" "${args[@]}"
    run windows "$case_name" "${args[@]}"
    for what in status err; do same "$case_name" "$what"; done
    # The last line names what the run wrote, each path as its system writes
    # it: "\" on Windows where Linux has "/".
    sed '/^wrote the BDF font / s|/|\\|g' "$work/linux/$case_name.out" >"$work/linux/$case_name.shown"
    cp "$work/windows/$case_name.out" "$work/windows/$case_name.shown"
    same "$case_name" shown
    checks=$((checks + 1))
    status=$(cat "$work/windows/$case_name.status")
    [ "$status" = 0 ] || fail "$case_name: exit status $status"

    # The FontForge script imports the tiles' outlines by a joined path: the
    # one line where the two may differ. Windows must write it with "\\"
    # (a backslash, escaped) where Linux has "/".
    script=out$type/createttf.pe
    linux_copy=$work/linux/$case_name
    windows_copy=$work/windows/$case_name
    checks=$((checks + 1))
    grep -q '^Import(".*u\*\.svg")$' "$linux_copy/$script" || fail "$case_name: no tile import in $script"
    sed '/^Import(".*u\*\.svg")$/ s|/|\\\\|g' "$linux_copy/$script" >"$work/linux/$case_name.script"
    cp "$windows_copy/$script" "$work/windows/$case_name.script"
    same "$case_name" script

    # Every other file of the two copies, inputs and outputs alike.
    checks=$((checks + 1))
    diff -r -x createttf.pe "$linux_copy" "$windows_copy" >"$work/$case_name.diff" ||
      fail "$case_name: files differ ($work/$case_name.diff)"
    # So that the comparison covers the outputs, they must be there.
    tiles=$(find "$windows_copy/out$type/pbm" -name '*.pbm' | wc -l)
    checks=$((checks + 1))
    if [ "$tiles" -lt 3000 ] || [ ! -s "$windows_copy/out$type/pcengine$type.bdf" ]; then
      fail "$case_name: only $tiles tiles, or no BDF font"
    fi
    printf '%-14s status %s, %s console lines, %s tiles, BDF font and script compared\n' \
      "$case_name" "$(cat "$windows_copy.status")" "$(wc -l <"$windows_copy.out")" "$tiles"
  done
done

# Failures: the same console lines, message and exit status on both.
failure_cases=(
  "missing-config|-font_type 12 -config none.json -image system_card.pce"
  "unknown-type|-font_type 24 -config dotkiln12.json -image system_card.pce"
  "missing-image|-font_type 12 -config dotkiln12.json -image none.pce"
)
for entry in "${failure_cases[@]}"; do
  case_name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  run linux "$case_name" "${args[@]}"
  run windows "$case_name" "${args[@]}"
  # A message may name the working directory, which each side spells its own
  # way (/tmp/x and Z:\tmp\x): it reads as "@" on both.
  sed -i "s|working directory $work/linux/$case_name)|working directory @)|" "$work/linux/$case_name.err"
  sed -i 's|working directory Z:[^)]*)|working directory @)|' "$work/windows/$case_name.err"
  # Each side gives the system's own words for a missing file: both read as "(missing)".
  sed -i 's|: No such file or directory (|: (missing) (|' "$work/linux/$case_name.err"
  sed -i 's|: [^:(]* (Windows error 2) (|: (missing) (|' "$work/windows/$case_name.err"
  for what in status out err; do same "$case_name" "$what"; done
  checks=$((checks + 1))
  [ "$(cat "$work/linux/$case_name.status")" != 0 ] || fail "$case_name: exit status 0"
  printf '%-14s status %s, %s\n' "$case_name" "$(cat "$work/windows/$case_name.status")" \
    "$(head -n 1 "$work/windows/$case_name.err")"
done

if [ "$failures" -gt 0 ]; then
  echo "dotkiln.exe and the Linux build differ: $failures of $checks checks failed (details in $work)" >&2
  exit 1
fi
echo "dotkiln.exe and the Linux build agree: $checks checks on the sample in $work"
