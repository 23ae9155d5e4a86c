#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game: a window where there
# is a display, otherwise one race played headless by the autoplay bot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brannock
# With no display and no arguments, the autoplay bot plays one race headless.
if [[ $# -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  set -- --headless --autoplay --races 1
fi
exec build/release/app/brannock/brannock "$@"
