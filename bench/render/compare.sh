#!/bin/sh
# Frames per second of two builds of the render benchmark at every quality level, run in turn
# (before, after, before, after...) so that both see the same machine load. Prints each
# quality level's median for both and their ratio.
#   bench/render/compare.sh BEFORE_BENCH AFTER_BENCH [runs] [extra benchmark options]
# Each BENCH is a built render_fps_bench (see run.sh for building one).
set -eu
before=$1
after=$2
runs=${3:-5}
[ $# -gt 3 ] && shift 3 || shift $#
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
results=$(mktemp)
for quality in 0 1 2 3; do
  i=0
  while [ "$i" -lt "$runs" ]; do
    for which in before after; do
      eval bench=\$$which
      fps=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" --quality "$quality" "$@" | awk '{ print $2 }')
      echo "$quality $which $fps" >>"$results"
    done
    i=$((i + 1))
  done
done
awk '
  { fps[$1 " " $2, ++n[$1 " " $2]] = $3 }
  function median(key,   count, i, j, t, v) {
    count = n[key]
    for (i = 1; i <= count; i++) v[i] = fps[key, i]
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
  }
  END {
    printf "quality  before fps  after fps  after/before\n"
    for (q = 0; q <= 3; q++) {
      b = median(q " before"); a = median(q " after")
      printf "%7d  %10.1f  %9.1f  %12.2f\n", q, b, a, a / b
    }
  }' "$results"
rm -f "$results"
