#!/bin/sh
# The bot plays two races from each damaged save file; every race must end, saves that cannot be
# written must make the run fail with a summary line, and a data directory that cannot be made
# must be refused. Arguments: the game and the save tool.
game="$1"; tool="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A good save after one won race, as JSON to edit.
"$game" --ping-address 127.0.0.1 --headless --autoplay=0.3 --races 1 --data-dir "$work/good" >/dev/null 2>&1 || { echo "no good save"; exit 1; }
"$tool" dump "$work/good/GameStateqmr.Gd" >"$work/good.json" || exit 1

# Writes the good record edited by the sed expression $2 into data directory $1.
edited() {
  mkdir -p "$1"
  sed "$2" "$work/good.json" >"$work/edited.json"
  "$tool" write "$work/edited.json" "$1/GameStateqmr.Gd" >/dev/null || { echo "cannot write $1"; exit 1; }
}

# Runs two races in data directory $2 for case $1; expects exit status $3 and, for 3, a summary.
expect_races() {
  out=$("$game" --ping-address 127.0.0.1 --headless --autoplay=0.3 --races 2 --data-dir "$2" 2>"$work/log")
  code=$?
  races=$(echo "$out" | grep -c '^race [0-9]*: ')
  if [ "$code" -ne "$3" ] || [ "$races" -ne 2 ]; then
    echo "FAIL $1: exit $code (expected $3), $races of 2 races ended"; echo "$out"; tail -5 "$work/log"
    failures=$((failures + 1))
  elif [ "$3" -eq 3 ] && ! grep -q "did not reach the save file" "$work/log"; then
    echo "FAIL $1: no summary of the failed saves"; failures=$((failures + 1))
  else
    echo "ok $1: $(echo "$out" | tr '\n' ' ')"
  fi
}

edited "$work/level0" 's/"currentSelectLevel": [0-9]*/"currentSelectLevel": 0/'
expect_races "level 0" "$work/level0" 0
# One past the last level the catalogue lists.
past=$(( $(jq '.levels | length' "$(dirname "$0")/../../assets/levels/catalogue.json") + 1 ))
edited "$work/past" "s/\"currentSelectLevel\": [0-9]*/\"currentSelectLevel\": $past/"
expect_races "level $past, past the catalogue" "$work/past" 0
edited "$work/level99999" 's/"currentSelectLevel": [0-9]*/"currentSelectLevel": 99999/; s/"UnlimitedLevel": [0-9]*/"UnlimitedLevel": 99999/'
expect_races "level 99999 shown and selected" "$work/level99999" 0
for speed in '"NaN"' '"Infinity"' '0' '-40' '1e30'; do
  edited "$work/speed$speed" "s/\"Speed\": [0-9.]*/\"Speed\": $speed/"
  expect_races "every Speed $speed" "$work/speed$speed" 0
done
edited "$work/trailing" 's/x/x/'
printf 'bytes after the object graph' >>"$work/trailing/GameStateqmr.Gd"
expect_races "trailing bytes" "$work/trailing" 0
mkdir -p "$work/aside/GameStateqmr.Gd.unreadable"
printf 'not a save file' >"$work/aside/GameStateqmr.Gd"
expect_races "damaged file with a directory in the first kept place" "$work/aside" 0
[ -f "$work/aside/GameStateqmr.Gd.unreadable.2" ] || { echo "FAIL: the damaged file was not kept"; failures=$((failures + 1)); }
mkdir -p "$work/blocked/GameStateqmr.Gd"
expect_races "a directory where the save file should be" "$work/blocked" 3

out=$("$game" --ping-address 127.0.0.1 --headless --frames 1 --data-dir "$work/good/GameStateqmr.Gd/sub" 2>&1)
code=$?
if [ "$code" -ne 2 ] || ! echo "$out" | grep -q "cannot be created"; then
  echo "FAIL: a data directory under a file gave exit $code: $out"; failures=$((failures + 1))
else
  echo "ok a data directory that cannot be made is refused"
fi
[ "$failures" -eq 0 ]
