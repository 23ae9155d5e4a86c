#!/bin/sh
# Frames per second of the window renderer at 540 x 960 under Xvfb with Mesa's software
# renderer: builds a release tree, runs the benchmark RUNS times and prints each run and the
# median. Usage: bench/render/run.sh [runs] [extra benchmark options]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BRANNOCK_BENCH_BUILD:-/tmp/build-render-bench}
runs=${1:-5}
[ $# -gt 0 ] && shift
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANNOCK_TESTS=OFF -DBRANNOCK_BENCH=ON >/dev/null
ninja -C "$build" render_fps_bench >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
results=$(mktemp)
i=0
while [ "$i" -lt "$runs" ]; do
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/render/render_fps_bench" "$@" | tee -a "$results"
  i=$((i + 1))
done
sort -n -k2 "$results" | awk '{ line[NR] = $0 } END { print "median: " line[int((NR + 1) / 2)] }'
rm -f "$results"
