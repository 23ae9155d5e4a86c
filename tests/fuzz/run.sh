#!/bin/sh
# Builds the save-data fuzzer with clang (libFuzzer, AddressSanitizer, UBSan) and runs it.
#   tests/fuzz/run.sh [SECONDS]     default 30; exits non-zero when the fuzzer finds a crash
# BRANNOCK_FUZZ_DIR chooses the build and work directory (default: a fresh temporary one).
set -eu
seconds="${1:-30}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="${BRANNOCK_FUZZ_DIR:-$(mktemp -d /tmp/brannock-fuzz-XXXXXX)}"
mkdir -p "$work/corpus"

clang++ -std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$here/save_fuzzer.cpp" "$root"/game/data/nrbf/*.cpp "$root"/game/data/record/*.cpp \
  -o "$work/save_fuzzer"

# New inputs go to the work copy; the committed seeds stay as they are.
cp "$here"/corpus/* "$work/corpus/"
cd "$work"
# A save record is a few kilobytes: inputs up to 16 KiB, and no single allocation above 64 MiB
# (the reader must never allocate far beyond what the input could describe).
./save_fuzzer -max_total_time="$seconds" -max_len=16384 -malloc_limit_mb=64 -rss_limit_mb=1024 \
  -timeout=10 -print_final_stats=1 corpus
echo "fuzzing for ${seconds}s found no crash; build and corpus in $work"
