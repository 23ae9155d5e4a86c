#!/bin/sh
# Encode and decode of the fresh save record (8 forms): our codec against the platform's
# BinaryFormatter under Mono, each in its own process. Prints both medians and the ratios.
#   bench/save/compare_with_mono.sh [BUILD_DIR]
# BUILD_DIR is a release build directory (default: a fresh one in /tmp); only the benchmark is built.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-/tmp/brannock-save-bench}"
for tool in cmake ninja mcs mono jq; do
  command -v "$tool" >/dev/null || { echo "compare_with_mono.sh: $tool is missing" >&2; exit 1; }
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANNOCK_WINDOW=OFF -DBRANNOCK_TESTS=OFF >/dev/null
fi
ninja -C "$build" save_codec_bench >/dev/null
ours="$("$build/bench/save/save_codec_bench" --benchmark_filter='(Encode|Decode)FreshRecord' \
  --benchmark_repetitions=15 --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)"
median_us() {
  echo "$ours" | jq -r --arg name "$1_median" \
    '.benchmarks[] | select(.name == $name) | (if .time_unit == "ns" then .real_time / 1000 elif .time_unit == "us" then .real_time else .real_time * 1000 end)'
}
ours_encode="$(median_us EncodeFreshRecord)"
ours_decode="$(median_us DecodeFreshRecord)"

mcs -nologo -optimize+ -out:"$build/MonoSaveBench.exe" "$root/tests/interop/SaveRecord.cs" "$here/MonoSaveBench.cs"
mono_line="$(mono "$build/MonoSaveBench.exe" 15 400)"
mono_encode="$(echo "$mono_line" | sed -n 's/.*encode_us=\([0-9.]*\).*/\1/p')"
mono_decode="$(echo "$mono_line" | sed -n 's/.*decode_us=\([0-9.]*\).*/\1/p')"

awk -v oe="$ours_encode" -v od="$ours_decode" -v me="$mono_encode" -v md="$mono_decode" 'BEGIN {
  printf "fresh record, 8 forms   ours (median)   Mono BinaryFormatter (median)   ratio\n"
  printf "encode                  %9.3f us    %9.3f us                     %6.1fx\n", oe, me, me / oe
  printf "decode                  %9.3f us    %9.3f us                     %6.1fx\n", od, md, md / od
}'
