#!/usr/bin/env bash
# Cross-builds dotkiln.exe for 64-bit Windows in build-windows/, with the
# MinGW-w64 toolchain and the cross prefix of tools/install-windows-deps.sh,
# and the zip for Windows users beside it (dotkiln.exe, the input kit, the
# Windows README). The test programs run under Wine:
#   ctest --test-dir build-windows
#
#   tools/build-windows.sh [--no-install] [--zip] [more cmake arguments]
#
# --no-install only checks that the dependencies are in place instead of
# installing what is missing (which needs root or sudo). --zip builds only
# what the zip holds (dotkiln.exe, the input kit and the web page), not the
# test programs. The zip's web page is the Linux build's, build/web/dotkiln.html
# (the page holds no code of the platform it is built on), or the one given
# with -DDOTKILN_PREBUILT_WEB_PAGE=PAGE; --zip stops when there is none, as
# the zip's README offers the page.
set -euo pipefail
cd "$(dirname "$0")/.."
install=yes
target=()
zip_only=no
while [ $# -gt 0 ]; do
  case "$1" in
    --no-install) install=no ;;
    --zip) target=(--target dotkiln_windows_zip) zip_only=yes ;;
    *) break ;;
  esac
  shift
done
page=()
if [[ " $* " != *" -DDOTKILN_PREBUILT_WEB_PAGE="* ]]; then
  if [ -f build/web/dotkiln.html ]; then
    page=(-DDOTKILN_PREBUILT_WEB_PAGE="$PWD/build/web/dotkiln.html")
  elif [ "$zip_only" = yes ]; then
    echo "build-windows.sh: the zip needs the web page dotkiln.html, which the Linux build makes in" \
         "build/web/ (tools/install-deps.sh, then cmake -S . -B build && cmake --build build); build it first," \
         "or give a built page with -DDOTKILN_PREBUILT_WEB_PAGE=PAGE" >&2
    exit 1
  else
    echo "build-windows.sh: no build/web/dotkiln.html from the Linux build: the zip is made without the web page" >&2
  fi
fi
if [ "$install" = no ]; then
  bash tools/install-windows-deps.sh --check
else
  bash tools/install-windows-deps.sh
fi
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror -DDOTKILN_BENCH=OFF -DDOTKILN_FUZZ=OFF "${page[@]}" "$@"
cmake --build build-windows -j "$(nproc)" "${target[@]}"
echo "built $PWD/build-windows/dotkiln.exe"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
echo "and $PWD/build-windows/dotkiln-$version-windows-x64.zip"
