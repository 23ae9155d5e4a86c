#!/usr/bin/env bash
# Builds the browser page into build/web/app/brannock/ (index.html, brannock.js, brannock.wasm,
# brannock.data, the service worker, manifest and icons, each compressed ahead): the libraries
# once per machine (tools/web/build-libs.sh), then the web preset.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs
libs="$(bash tools/web/build-libs.sh | tail -1)"
cmake --preset web -DBRANNOCK_WEB_LIBS="$libs" -DCMAKE_UNITY_BUILD="${BRANNOCK_UNITY:-OFF}" >/dev/null
cmake --build --preset web --target brannock_page -j "${BRANNOCK_WEB_JOBS:-4}"
