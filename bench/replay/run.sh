#!/bin/sh
# Replay figures from a release build, as medians of RUNS repetitions: the recorder's cost per
# frame and a race's replay size (levels 1 and 20), and the ghost's update per frame with the
# frame's draw-list gather, ghost shown and not.
# Usage: bench/replay/run.sh [runs]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BRANNOCK_BENCH_BUILD:-/tmp/build-replay-bench}
runs=${1:-5}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANNOCK_TESTS=OFF -DBRANNOCK_BENCH=ON \
  -DBRANNOCK_WINDOW=OFF >/dev/null
ninja -C "$build" replay_bench >/dev/null
export BRANNOCK_ASSETS="${BRANNOCK_ASSETS:-$here/assets}"
"$build/bench/replay/replay_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  2>/dev/null | grep -E "Benchmark|median"
