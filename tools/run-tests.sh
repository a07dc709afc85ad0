#!/usr/bin/env bash
# Builds dotkiln twice (plain, and with AddressSanitizer and UBSan) and runs all tests in both,
# with the Windows build (cross-built, tested under Wine) in between; then builds
# the fuzzers with clang and runs each for half a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
sample=build/tests/sample
[ -f "$sample/system_card.pce" ] || /usr/bin/python3 tools/checks/make_sample.py "$sample"
# The Debian package: built, installed, run from PATH, its man page found, its
# README's commands run on a card image with the installed kit, removed.
bash tools/checks/check-package.sh build "$sample"
# Windows: cross-build dotkiln.exe and its zip (installing MinGW-w64 and
# Wine), run its tests under Wine, check it against the Linux build on the
# sample, and follow the zip's README in a fresh Wine prefix.
windows_start=$(date +%s)
# As README has it: the script gives the zip the page the Linux build made.
bash tools/build-windows.sh
# Wine now and then fails to start a test program at all (no output, ended
# in 0.01 s, fine when run again): a failed test gets one more try.
ctest --test-dir build-windows --output-on-failure -j 2 --repeat until-pass:2
bash tools/checks/check-windows-sample.sh build/dotkiln build-windows/dotkiln.exe "$sample" build-windows/sample-check
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
bash tools/checks/check-windows-zip.sh "build-windows/dotkiln-$version-windows-x64.zip" build/dotkiln "$sample" \
  build-windows/tests/windows/stand-ins build-windows/zip-check
echo "Windows stage: $(($(date +%s) - windows_start)) s"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDOTKILN_SANITIZE=ON -DDOTKILN_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
# The fuzzers over the readers of outside input, half a minute each.
bash tools/run-fuzzers.sh 30
