#!/usr/bin/env bash
# Tries Corvane without a keyboard: builds the program as scripts/run.sh does, with the keyboard
# emulator of the tests, and starts it with one emulated keyboard in place of the real hidapi.
# Its settings and profiles go to build/try/, so the real ones stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build-shipped.sh Corvane KeyboardEmulator corvane_programemulator
try=$(pwd)/build/try
mkdir -p "$try/data" "$try/config" "$try/cache"
# The emulator's hidapi functions come before the system's; the second library puts the keyboard in.
# It takes the tests' commands on standard input: here it gets none, so a terminal's input never
# reaches it (nor stops the program when started in the background).
exec env XDG_DATA_HOME="$try/data" XDG_CONFIG_HOME="$try/config" XDG_CACHE_HOME="$try/cache" \
    CORVANE_EMULATED_KEYBOARDS=1 \
    LD_PRELOAD="$(pwd)/build/lib/libKeyboardEmulator.so $(pwd)/build/lib/libcorvane_programemulator.so" \
    build/bin/Corvane "$@" </dev/null
