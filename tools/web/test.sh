#!/usr/bin/env bash
# Builds the browser page and plays it in headless Chromium (tests/web: play, install and
# offline play, Lighthouse's audit), printing the page's file sizes, raw and as they are sent
# (the build's gzip and brotli twins), beside the tests' own figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/web/build.sh
page=build/web/app/brannock
gz=0
br=0
for file in index.html brannock.js brannock.wasm brannock.data; do
  raw=$(stat -c %s "$page/$file")
  gzipped=$(stat -c %s "$page/$file.gz")
  brotli=$(stat -c %s "$page/$file.br")
  gz=$((gz + gzipped))
  br=$((br + brotli))
  echo "figure: $file $raw bytes, $gzipped gzip, $brotli brotli"
done
echo "figure: page files together $gz bytes gzip (sent over plain HTTP), $br bytes brotli (over HTTPS)"
node --test --test-concurrency=1 tests/web/
