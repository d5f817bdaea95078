#!/usr/bin/env bash
# Builds Corvane (release) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"
# The program finds its data folder beside itself (build/bin/data).
exec build/bin/Corvane "$@"
