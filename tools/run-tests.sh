#!/usr/bin/env bash
# Builds dotkiln twice (plain, and with AddressSanitizer and UBSan) and runs all tests in both,
# then builds the fuzzers with clang and runs each for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDOTKILN_SANITIZE=ON -DDOTKILN_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
# The fuzzers over the readers of outside input, a minute each.
bash tools/run-fuzzers.sh 60
