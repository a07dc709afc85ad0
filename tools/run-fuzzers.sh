#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs each for SECONDS (default 60), two at a time. Fails on any crash,
# sanitizer report, leak, hang (10 s for one input) or memory blow-up; the
# input that failed is left in build-fuzz/fuzz/artifacts/ for fuzz/regressions/.
#   usage: tools/run-fuzzers.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOTKILN_FUZZ=ON \
  -DDOTKILN_TESTS=OFF -DDOTKILN_BENCH=OFF -DDOTKILN_FUZZ_SECONDS="$seconds" -DCMAKE_CXX_FLAGS=-Werror
cmake --build build-fuzz -j "$(nproc)"
if ! ctest --test-dir build-fuzz -L fuzz --output-on-failure -j 2; then
  echo "fuzzing found a failing input; saved in build-fuzz/fuzz/artifacts:" >&2
  ls -l build-fuzz/fuzz/artifacts >&2
  exit 1
fi
