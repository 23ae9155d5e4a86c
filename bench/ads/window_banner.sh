#!/bin/sh
# The race screen's frame cost in the window with the house banner on screen against without:
# the release game under Xvfb with Mesa's software renderer, the bot racing level 1. Each run
# times a short and a long run of the same game (the difference is frames only, start-up
# cancels out); the banner-less runs use a script whose banner never answers. The variants
# alternate, each going first in every other run. Prints each run's milliseconds per frame,
# the medians and their ratio.
# Usage: bench/ads/window_banner.sh [runs] [short frames] [long frames]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BRANNOCK_BENCH_BUILD:-/tmp/build-ads-bench}
runs=${1:-5}
short=${2:-120}
long=${3:-720}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANNOCK_TESTS=OFF -DBRANNOCK_BENCH=ON >/dev/null
ninja -C "$build" brannock >/dev/null
work=$(mktemp -d)
trap 'kill "$probe" 2>/dev/null; rm -rf "$work"' EXIT
# The start-up probe asks a server of our own on the loopback address.
python3 -c '
import http.server, socketserver, sys
server = socketserver.TCPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
print(server.server_address[1], flush=True)
server.serve_forever()' >"$work/port" 2>/dev/null &
probe=$!
while [ ! -s "$work/port" ]; do sleep 0.1; done
url="http://127.0.0.1:$(cat "$work/port")/"
printf '{ "banner": { "loadSeconds": 3600 } }\n' >"$work/no_banner.json"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

seconds() {  # variant frames
  rm -rf "$work/data"
  script=$here/assets/ads/house_adverts.json
  [ "$1" = without ] && script=$work/no_banner.json
  start=$(date +%s.%N)
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/brannock/brannock" --data-dir "$work/data" --autoplay=0.3 \
    --frames "$2" --ads "$script" --probe-url "$url" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ print $2 - $1 }'
}

i=0
while [ "$i" -lt "$runs" ]; do
  order="with without"
  [ $((i % 2)) -eq 1 ] && order="without with"  # neither variant always goes first
  for variant in $order; do
    a=$(seconds "$variant" "$short")
    b=$(seconds "$variant" "$long")
    echo "$variant $(echo "$a $b" | awk -v n=$((long - short)) '{ printf "%.3f", ($2 - $1) * 1000 / n }')" | tee -a "$work/results"
  done
  i=$((i + 1))
done
median() { grep "^$1 " "$work/results" | sort -n -k2 | awk '{ v[NR] = $2 } END { print v[int((NR + 1) / 2)] }'; }
with=$(median with)
without=$(median without)
echo "median ms per frame: banner $with, no banner $without, ratio $(echo "$with $without" | awk '{ printf "%.3f", $1 / $2 }')"
