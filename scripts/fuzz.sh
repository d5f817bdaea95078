#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz/) and runs each of them.
#
#   scripts/fuzz.sh [seconds] [target...]    fuzz every (or each named) target for that many
#                                            seconds (default 60); new inputs are kept in
#                                            build-fuzz/corpus/<target>/
#   scripts/fuzz.sh --smoke                  what CI does: every committed and seed input once,
#                                            then a few seconds of fuzzing per target (what it
#                                            finds is not kept)
#
# Every target starts from the seeds (written by build-fuzz/bin/fuzz_seeds from the shipped data
# and the writers' output) and the committed inputs in tests/fuzz/corpus/<target>/ (inputs that
# once found a fault). An input that crashes a target is written to build-fuzz/crashes/; the
# script then ends with status 1. Run it as a normal user.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

smoke=0
seconds=60
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
    seconds=${CORVANE_FUZZ_SMOKE_SECONDS:-3}
    shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi

jobs=$(nproc)
if [ ! -f build-fuzz/build.ninja ]; then
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    # Without optimisation: CI builds the targets on every run, and their time goes mostly into Qt
    # and the emulated keyboard, which the optimiser would not shorten much.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O0" -DCORVANE_BUILD_FUZZ=ON -DCORVANE_BUILD_TESTS=OFF \
        -DCORVANE_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
fi
cmake --build build-fuzz -j "$jobs" --target corvane_fuzz

bin=build-fuzz/bin
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$bin"/fuzz_*; do
        name=$(basename "$t")
        [ "$name" = fuzz_seeds ] || targets+=("$name")
    done
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$top/tests/fuzz/ubsan.supp"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"

rm -rf build-fuzz/seeds
"$bin/fuzz_seeds" build-fuzz/seeds >/dev/null
mkdir -p build-fuzz/crashes

failed=()
# Absolute paths: the page targets work in a folder of their own.
for name in "${targets[@]}"; do
    corpus=$top/build-fuzz/corpus/$name
    if [ "$smoke" = 1 ]; then
        # Only the seeds and the committed inputs: a smoke run takes the same time everywhere.
        corpus=$top/build-fuzz/smoke-corpus/$name
        rm -rf "$corpus"
    fi
    mkdir -p "$corpus"
    inputs=("$corpus" "$top/build-fuzz/seeds/$name")
    [ -d "tests/fuzz/corpus/$name" ] && inputs+=("$top/tests/fuzz/corpus/$name")
    echo "fuzz: $name for ${seconds}s"
    log=build-fuzz/$name.log
    if "$bin/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$top/build-fuzz/crashes/$name-" "${inputs[@]}" >"$log" 2>&1; then
        grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$log" | tr '\n' ' ' || true
        echo
    else
        echo "fuzz: $name FAILED (log: $log)"
        tail -n 60 "$log"
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}; inputs in build-fuzz/crashes/"
    exit 1
fi
echo "fuzz: ${#targets[@]} target(s) ran without a fault"
[ "$smoke" = 1 ] || echo "fuzz: new inputs are in build-fuzz/corpus/"
