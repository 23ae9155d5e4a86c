#!/bin/sh
# Replays the game must not play: a damaged one and one of a newer format are refused with exit 2
# and one line; one recorded against other designer data says so. A run cut short by its frame
# limit keeps the race under way as a replay and says where.
#   replay_refusals.sh GAME ASSETS
game="$1"; assets="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$game" --headless --autoplay=0.3 --frames 900 --ping-address 127.0.0.1 --data-dir "$work/data" 2>&1)
echo "$out" | grep -q "kept as the replay $work/data/replays/race-000001.brr" || fail "no word of the kept race: $out"
replay="$work/data/replays/race-000001.brr"
out=$("$game" --replay "$replay" 2>&1) || fail "the cut-short race does not play: $out"
echo "$out" | grep -q "the replay ends before its race was decided" || fail "no word of the cut-short end: $out"

# expect TEXT FILE [ARGUMENTS]: refused with exit 2 and one line holding TEXT.
expect() {
  text="$1"; file="$2"; shift 2
  out=$("$game" --replay "$file" "$@" 2>&1)
  code=$?
  [ "$code" -eq 2 ] || fail "$file: exit $code, expected 2: $out"
  [ "$(echo "$out" | wc -l)" -eq 1 ] || fail "$file: more than one line: $out"
  echo "$out" | grep -qF -- "$text" || fail "$file: does not say '$text': $out"
  echo "$out"
}
size=$(wc -c <"$replay")
# One byte of the middle flipped.
cp "$replay" "$work/flipped.brr"
printf '\377' | dd of="$work/flipped.brr" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
expect "its checksum does not match" "$work/flipped.brr"
head -c $((size - 7)) "$replay" >"$work/short.brr"
expect "the replay is damaged" "$work/short.brr"
expect "does not start as a replay file does" "$assets/build_index.json"
expect "cannot be read" "$work/none.brr"
# Format 9 in the version field (bytes 8 and 9).
cp "$replay" "$work/newer.brr"
printf '\011\000' | dd of="$work/newer.brr" bs=1 seek=8 conv=notrunc 2>/dev/null
expect "the replay is of format 9; this build reads format 2 and older" "$work/newer.brr"
# The same designer data but one level changed.
cp -r "$assets" "$work/assets"
sed -i "s/\"difficultyDelay\": \[2.5, 3.5\]/\"difficultyDelay\": [2.5, 3.6]/" "$work/assets/levels/level_01.json"
cmp -s "$assets/levels/level_01.json" "$work/assets/levels/level_01.json" && fail "the level was not changed"
expect "recorded with other designer data" "$replay" --assets "$work/assets"
