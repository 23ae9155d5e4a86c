#!/bin/sh
# The bot races each level of FIRST..LAST from a fresh data directory; the replay it keeps of the
# race must play back headless to the same race line. Odd levels at a quick reaction (won races),
# even ones at a slow one (lost races and scene reloads), every fourth with the power-ups.
#   replays_play_back.sh GAME FIRST LAST
game="$1"; first="$2"; last="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
level=$first
while [ "$level" -le "$last" ]; do
  reaction=0.3; [ $((level % 2)) -eq 0 ] && reaction=2.5
  powerups=""; [ $((level % 4)) -eq 0 ] && powerups=--autoplay-powerups
  data="$work/$level"
  recorded=$("$game" --headless --autoplay=$reaction $powerups --level "$level" --seed "$level" --races 1 \
    --ping-address 127.0.0.1 --data-dir "$data" 2>"$work/log") || { echo "level $level: the race failed"; cat "$work/log"; exit 1; }
  replay="$data/replays/race-000001.brr"
  [ -f "$replay" ] || { echo "level $level: no replay kept"; ls -R "$data"; exit 1; }
  played=$("$game" --replay "$replay" 2>"$work/log")
  code=$?
  if [ "$code" -ne 0 ] || [ "$played" != "$recorded" ]; then
    echo "FAIL level $level (reaction $reaction $powerups): exit $code"
    echo "  recorded: $recorded"; echo "  played:   $played"; tail -3 "$work/log"
    failures=$((failures + 1))
  else
    echo "level $level: $played"
  fi
  level=$((level + 1))
done
[ "$failures" -eq 0 ]
