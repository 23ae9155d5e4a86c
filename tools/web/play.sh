#!/usr/bin/env bash
# Builds the browser page and serves it: bash tools/web/play.sh [ADDRESS] [PORT]
# (default 127.0.0.1 8080). Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh
bash tools/web/build.sh
exec node tests/web/serve_page.mjs build/web/app/brannock "${2:-8080}" "${1:-127.0.0.1}"
