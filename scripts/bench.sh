#!/usr/bin/env bash
# Builds the benchmarks in an optimised build without sanitizers (build-bench/) and runs them.
# Extra arguments go to Google Benchmark, e.g. `scripts/bench.sh --benchmark_filter=Discovery`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The tests' targets are configured (the whole-program benchmark runs the program on the keyboard
# emulator that comes with them), but only the benchmarks and what they need are built.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_SANITIZE=OFF \
    -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_BENCH=ON
cmake --build build-bench -j "$(nproc)" --target corvane_bench corvane_bench_emulated corvane_bench_macromemory
# The real path (lighting controllers, discovery against the machine's hidapi, settings texts),
# then the command layer answered by the keyboard emulator.
build-bench/bin/corvane_bench "$@"
build-bench/bin/corvane_bench_emulated "$@"
# A keyboard with a full macro memory arriving and waking through its receiver, the whole program.
build-bench/bin/corvane_bench_macromemory "$@"
