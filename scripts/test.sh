#!/usr/bin/env bash
# Builds Corvane with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Extra arguments go to ctest, e.g. `scripts/test.sh -R hidlink` for one library's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_TESTS=ON
cmake --build build-test -j "$jobs"
cd build-test
ctest --output-on-failure -j "$jobs" "$@"
