#!/bin/sh
# The bot races several races in a row; the replay kept of every race must play back headless to
# the race's own line. Races after the first are set up in the same world: in place after a win
# up to level 15 (the scene and what earlier races left in it stay), or by reloading the scene
# after a loss or a later win. Each run below must hold the kinds of race it is there for.
#   replays_of_a_run.sh GAME
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME LEVEL SEED REACTION RACES [OPTIONS]: races, then plays back each kept race.
run() {
  name="$1"; level="$2"; seed="$3"; reaction="$4"; races="$5"; shift 5
  data="$work/$name"
  "$game" --headless --autoplay="$reaction" "$@" --level "$level" --seed "$seed" --races "$races" \
    --ping-address 127.0.0.1 --data-dir "$data" >"$work/$name.lines" 2>"$work/log" ||
    { echo "$name: the run failed"; cat "$work/log"; exit 1; }
  kept=0
  for replay in "$data"/replays/race-*.brr; do
    [ -f "$replay" ] || continue
    kept=$((kept + 1))
    number=$(basename "$replay" .brr | sed 's/^race-0*//')
    recorded=$(grep "^race $number:" "$work/$name.lines")
    played=$("$game" --replay "$replay" 2>"$work/log")
    code=$?
    if [ "$code" -ne 0 ] || [ -z "$recorded" ] || [ "$played" != "$recorded" ]; then
      echo "FAIL $name race $number: exit $code"
      echo "  recorded: $recorded"; echo "  played:   $played"; tail -3 "$work/log"
      failures=$((failures + 1))
    else
      echo "$name: $played"
    fi
  done
  [ "$kept" -eq 5 ] || { echo "$name: $kept replays kept, not the last 5"; failures=$((failures + 1)); }
}

# holds NAME WHAT AWK-CONDITION: some kept race (2 to 5 races before the run's end) of the run's
# lines meets the condition; `before` is the line of the race before it.
holds() {
  awk -v total="$(wc -l <"$work/$1.lines")" "NR > total - 5 && NR > 1 && ($3) { found = 1 } { before = \$0 }
    END { exit !found }" "$work/$1.lines" || { echo "$1: no kept race $2"; failures=$((failures + 1)); }
}
# A win at a shown level up to 14 leaves the next level's number at 15 or less: set up in place.
in_place='before ~ /, won,/ && match(before, /level shown [0-9]+/) && substr(before, RSTART + 12, RLENGTH - 12) + 0 <= 14'

# Wins from level 1 on: every race after the first is set up in place.
run wins 1 1 0.3 5
holds wins "set up in place" "$in_place"
# From level 13 with power-ups at a slow reaction: in place after wins, the scene reloaded after
# the win at level 15, a loss and its retry.
run mixed 13 2 2.5 7 --autoplay-powerups
holds mixed "set up in place with a power-up" "$in_place && /power-up (Tornado|Lightning|Gorilla)/"
holds mixed "raced again after a loss" "before ~ /, lost,/"
holds mixed "after a reload that followed a win" "before ~ /, won,/ && !($in_place)"
[ "$failures" -eq 0 ]
