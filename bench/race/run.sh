#!/bin/sh
# Race figures from a release build: the bot's headless race of level 1 (game seconds raced per
# wall second, peak memory) as medians of RUNS repetitions, level 20's frame with and without its
# hazards stirred up and its whole race, and the cold start of the headless
# game executable (process start, scene load, first frame, exit) as the median of RUNS launches
# with each launch's peak resident memory (wait4's rusage).
# Usage: bench/race/run.sh [runs]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BRANNOCK_BENCH_BUILD:-/tmp/build-race-bench}
runs=${1:-5}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANNOCK_TESTS=OFF -DBRANNOCK_BENCH=ON \
  -DBRANNOCK_WINDOW=OFF >/dev/null
ninja -C "$build" race_bench hazards_bench brannock >/dev/null
export BRANNOCK_ASSETS="${BRANNOCK_ASSETS:-$here/assets}"

"$build/bench/race/race_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  2>/dev/null | grep -E "Benchmark|median"
# Level 20's frame at rest and with its shooters firing and obstacles breaking; its whole race.
"$build/bench/race/hazards_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  2>/dev/null | grep -E "median"

python3 - "$build/app/brannock/brannock" "$runs" <<'PY'
import os, statistics, sys, tempfile, time
game, runs = sys.argv[1], int(sys.argv[2])
walls, peaks = [], []
for _ in range(runs):
    with tempfile.TemporaryDirectory() as data:
        start = time.perf_counter()
        pid = os.spawnv(os.P_NOWAIT, game, [game, "--headless", "--frames", "1", "--data-dir", data,
                                                  "--probe-url", "http://127.0.0.1:1/"])
        _, status, usage = os.wait4(pid, 0)
        walls.append((time.perf_counter() - start) * 1000)
        peaks.append(usage.ru_maxrss / 1024)
        if status != 0:
            sys.exit(f"the game exited with status {status}")
print(f"cold start to first frame: median {statistics.median(walls):.1f} ms "
      f"(runs: {', '.join(f'{w:.1f}' for w in walls)}); peak memory median {statistics.median(peaks):.1f} MB")
PY
