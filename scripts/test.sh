#!/usr/bin/env bash
# Builds Corvane with AddressSanitizer and UndefinedBehaviorSanitizer (clang, in build-test/) and runs
# every test; then builds the program as users get it (scripts/build-shipped.sh: gcc, RelWithDebInfo,
# in build/) with the tests that start it, and runs those on it too.
# Extra arguments go to the sanitizer build's ctest, e.g. `scripts/test.sh -R hidlink` for one
# library's tests; the fuzz targets and the shipped build are then left out. Without arguments the
# fuzz targets are also built (with clang, in build-fuzz/) and each runs for a few seconds
# (scripts/fuzz.sh --smoke). CORVANE_FUZZ=0 leaves them out, CORVANE_SHIPPED=0 the shipped build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# clang compiles the sanitizer build in about half of gcc's time; line tables are enough for the
# sanitizers' stack traces. The benchmarks are built in release by scripts/bench.sh.
CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_BENCH=OFF
cmake --build build-test -j "$jobs"
if [ $# -eq 0 ] && [ "${CORVANE_FUZZ:-1}" != 0 ]; then
    bash scripts/fuzz.sh --smoke
fi
(cd build-test && ctest --output-on-failure -j "$jobs" "$@")
if [ $# -eq 0 ] && [ "${CORVANE_SHIPPED:-1}" != 0 ]; then
    # Only what the tests of the running program need: the program, the emulator and those tests.
    bash scripts/build-shipped.sh corvane_program_tests
    (cd build && ctest --output-on-failure -j "$jobs" -L program)
fi
