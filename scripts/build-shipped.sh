#!/usr/bin/env bash
# Configures the build that users run (gcc, RelWithDebInfo, in build/) and builds the given targets,
# by default only the program. scripts/run.sh, scripts/try.sh and scripts/test.sh all build through
# here, so what CI tests is built exactly as what the user starts. The tests are configured so that
# CI can build the ones that start the program, but nothing is built that is not asked for.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=gcc CXX=g++ cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVANE_SANITIZE=OFF -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_BENCH=OFF >/dev/null
if [ $# -eq 0 ]; then
    set -- Corvane
fi
cmake --build build -j "$(nproc)" --target "$@"
