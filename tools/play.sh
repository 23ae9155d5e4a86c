#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game: a window where there
# is a display, otherwise a headless run that prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brannock
exec build/release/app/brannock/brannock "$@"
