#!/usr/bin/env bash
# Builds Corvane (release) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"
if [ -x build/bin/Corvane ]; then
    exec build/bin/Corvane
fi
echo "Built the libraries in build/lib. The program build/bin/Corvane is not part of this version yet;"
echo "once it is, this command starts it (it finds its data folder build/bin/data)."
