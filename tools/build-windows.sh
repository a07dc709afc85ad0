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
# what the zip holds (dotkiln.exe and the input kit), not the test programs.
set -euo pipefail
cd "$(dirname "$0")/.."
install=yes
target=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-install) install=no ;;
    --zip) target=(--target dotkiln_windows_zip) ;;
    *) break ;;
  esac
  shift
done
if [ "$install" = no ]; then
  bash tools/install-windows-deps.sh --check
else
  bash tools/install-windows-deps.sh
fi
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror -DDOTKILN_BENCH=OFF -DDOTKILN_FUZZ=OFF "$@"
cmake --build build-windows -j "$(nproc)" "${target[@]}"
echo "built $PWD/build-windows/dotkiln.exe"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
echo "and $PWD/build-windows/dotkiln-$version-windows-x64.zip"
