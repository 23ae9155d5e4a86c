#!/bin/sh
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UBSan) and runs them: the save-data
# reader, then the level-file check (parse, check and track plan).
#   tests/fuzz/run.sh [SECONDS] [save|level|all]   default 30 seconds in all, split between them
# Exits non-zero when a fuzzer finds a crash. BRANNOCK_FUZZ_DIR chooses the build and work
# directory (default: a fresh temporary one).
set -eu
seconds="${1:-30}"
which="${2:-all}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="${BRANNOCK_FUZZ_DIR:-$(mktemp -d /tmp/brannock-fuzz-XXXXXX)}"
share=$seconds
[ "$which" = all ] && share=$(( (seconds + 1) / 2 ))
flags="-std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"

if [ "$which" = all ] || [ "$which" = save ]; then
  mkdir -p "$work/save_corpus"
  clang++ $flags "$here/save_fuzzer.cpp" "$root"/game/data/nrbf/*.cpp "$root"/game/data/record/*.cpp \
    -o "$work/save_fuzzer"
  # New inputs go to the work copy; the committed seeds stay as they are.
  cp "$here"/corpus/* "$work/save_corpus/"
  # A save record is a few kilobytes: inputs up to 16 KiB, and no single allocation above 64 MiB
  # (the reader must never allocate far beyond what the input could describe).
  (cd "$work" && ./save_fuzzer -max_total_time="$share" -max_len=16384 -malloc_limit_mb=64 -rss_limit_mb=1024 \
    -timeout=10 -print_final_stats=1 save_corpus)
fi

if [ "$which" = all ] || [ "$which" = level ]; then
  mkdir -p "$work/level_corpus"
  # The sources are listed once, for this build and for the replay test CTest runs.
  sources=$(sed "s|^|$root/|" "$here/level_fuzzer_sources.txt")
  clang++ $flags "$here/level_fuzzer.cpp" $sources -o "$work/level_fuzzer"
  # The seeds are the game's own levels, as they stand.
  cp "$root"/assets/levels/*.json "$work/level_corpus/"
  # A level file is a few kilobytes; the largest the check allows (three lanes of 1,000 short
  # sections) is about 45 KiB. Without -len_control=0 libFuzzer grows its inputs from a few
  # bytes, and in ten minutes they stayed under 2.6 KiB: the shipped levels' own sizes are tried
  # from the start.
  (cd "$work" && ./level_fuzzer -max_total_time="$share" -max_len=65536 -malloc_limit_mb=256 -rss_limit_mb=2048 \
    -timeout=10 -len_control=0 -print_final_stats=1 level_corpus)
fi
echo "fuzzing ($which) for ${seconds}s found no crash; build and corpus in $work"
