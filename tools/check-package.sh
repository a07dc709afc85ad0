#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, installs it on this
# machine with apt-get, and checks that it works as installed: `dotkiln -h`
# runs from PATH, `man -w dotkiln` finds the man page, and the package
# declares its run-time dependencies and recommends the batch programs.
# Removes the package again unless it was installed before.
#
#   bash tools/check-package.sh BUILD_DIR
#
# Needs root or sudo, and dpkg-dev and man-db (tools/install-test-deps.sh).
set -euo pipefail
if [ $# -ne 1 ] || [ ! -f "$1/CPackConfig.cmake" ]; then
  echo "usage: $0 BUILD_DIR (a folder configured with cmake, holding CPackConfig.cmake)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "check-package: $*" >&2
  exit 1
}

cmake --build "$build" -j "$(nproc)" --target dotkiln dotkiln_man_page
packages="$build/packages"
rm -rf "$packages"
(cd "$build" && cpack -G DEB -B "$packages")
shopt -s nullglob
debs=("$packages"/dotkiln_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages named dotkiln_*.deb in $packages, not one"
deb=${debs[0]}
echo "package: $deb"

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
echo "check-package: $deb installs and works"
