#!/usr/bin/env bash
# Builds Corvane (release with debug information, in build/) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build-shipped.sh Corvane
# The program finds its data folder beside itself (build/bin/data).
exec build/bin/Corvane "$@"
