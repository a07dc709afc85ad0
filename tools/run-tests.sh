#!/usr/bin/env bash
# Builds dotkiln twice (plain, and with AddressSanitizer and UBSan) and runs all tests in both,
# with the Windows build (cross-built, tested under Wine) in between; then builds
# the fuzzers with clang and runs each for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# The Debian package: built, installed, run from PATH, its man page found, removed.
bash tools/check-package.sh build
# Windows: cross-build dotkiln.exe (installing MinGW-w64 and Wine), run its
# tests under Wine, and check it against the Linux build on the sample.
windows_start=$(date +%s)
bash tools/build-windows.sh
ctest --test-dir build-windows --output-on-failure -j 2
sample=build/tests/sample
[ -f "$sample/system_card.pce" ] || /usr/bin/python3 tools/make_sample.py "$sample"
bash tools/check-windows-sample.sh build/dotkiln build-windows/dotkiln.exe "$sample" build-windows/sample-check
echo "Windows stage: $(($(date +%s) - windows_start)) s"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDOTKILN_SANITIZE=ON -DDOTKILN_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
# The fuzzers over the readers of outside input, a minute each.
bash tools/run-fuzzers.sh 60
