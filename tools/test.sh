#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test: the unit and
# integration tests through CTest, the race sweep (every race ends), the threaded tests again
# under ThreadSanitizer, a short fuzzing run of the save-file reader and the level-file check,
# then the browser build played in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# CI (.ci/run) builds every tree as a unity build: several sources a compile, about half the
# processor time of a fresh build. A developer's tree stays one source a compile, which keeps
# rebuilds small and catches a source that forgets an include.
unity="-DCMAKE_UNITY_BUILD=${BRANNOCK_UNITY:-OFF}"
cmake --preset asan "$unity" >/dev/null
# The game's libraries depend one way: no two include or link each other, directly or round a
# circle (see tools/check_layers.py).
mkdir -p build/asan/graph
cmake --preset asan "$unity" --graphviz=build/asan/graph/targets.dot >/dev/null
python3 tools/check_layers.py --dot build/asan/graph/targets.dot
cmake --build --preset asan
# Leak checking is on by default; a test program may turn it off for itself (the window tests
# do, for the GL driver's leftovers), so it is not forced here.
export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset asan
# Every race ends: the bot over every level of the catalogue at several seeds and reaction times,
# and with a record whose forms are twice as fast, on the sanitizer build (the one CI builds; a
# race takes it under a second).
python3 tools/race_sweep/sweep.py --game build/asan/app/brannock/brannock \
  --save-tool build/asan/app/save_tool/brannock-save
# The tests whose code crosses threads (the advert network's events, the probe's HTTP worker,
# the main-thread queue) once more under ThreadSanitizer; only their targets are built.
cmake --preset tsan "$unity" >/dev/null
cmake --build --preset tsan
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --preset tsan
if [ -x tests/fuzz/run.sh ] || [ -f tests/fuzz/run.sh ]; then
  bash tests/fuzz/run.sh "${BRANNOCK_FUZZ_SECONDS:-20}"
fi
bash tools/web/test.sh
