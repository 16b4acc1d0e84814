#!/usr/bin/env bash
# Builds everything (game, tool, tests, benchmarks) and runs every test twice:
# once in the normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer, both with
# warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILEWICK_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTILEWICK_SANITIZE=ON -DTILEWICK_BENCH=OFF \
  -DTILEWICK_WERROR=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The browser build: the core and audio suites and the determinism signature under node, then the
# browser tests in Chromium (the libraries are built once per version and build options and kept in the
# user's cache folder, shared by every checkout: see scripts/web/env.sh).
bash scripts/web.sh --test
