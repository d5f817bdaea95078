#!/usr/bin/env bash
# Builds Corvane with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Extra arguments go to ctest, e.g. `scripts/test.sh -R hidlink` for one library's tests.
# Without arguments the fuzz targets are also built (with clang, in build-fuzz/) and each runs for a
# few seconds (scripts/fuzz.sh --smoke); CORVANE_FUZZ=0 leaves them out.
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
cd build-test
ctest --output-on-failure -j "$jobs" "$@"
