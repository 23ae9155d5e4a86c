#!/usr/bin/env bash
# Builds the browser page and plays it in headless Chromium (tests/web), printing the page's
# file sizes, raw and compressed, beside the test's own figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/web/build.sh
page=build/web/app/brannock
total=0
for file in brannock.wasm brannock.js brannock.data; do
  raw=$(stat -c %s "$page/$file")
  packed=$(gzip -9 -c "$page/$file" | wc -c)
  total=$((total + packed))
  echo "figure: $file $raw bytes, $packed compressed"
done
echo "figure: page files together $total bytes compressed"
node --test --test-concurrency=1 tests/web/
