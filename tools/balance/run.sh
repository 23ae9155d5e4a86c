#!/usr/bin/env bash
# Balance report in one command: builds the headless game (release, no window) when needed and
# races the bot over every level at reaction times 0.2-3.0 s and three seeds, four races at a time.
#
#   tools/balance/run.sh [OUT_DIR] [report.py options...]
#
# OUT_DIR defaults to balance-report/ (races.csv, levels.csv, balance.svg). BUILD_DIR picks the
# build folder (default build-balance).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/balance-report}"
shift || true
build="${BUILD_DIR:-$root/build-balance}"
if [ ! -x "$build/app/brannock/brannock" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANNOCK_WINDOW=OFF -DBRANNOCK_BENCH=OFF \
    -DBRANNOCK_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j4 --target brannock >/dev/null
exec python3 "$root/tools/balance/report.py" --game "$build/app/brannock/brannock" --out "$out" "$@"
