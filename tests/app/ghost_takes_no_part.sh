#!/bin/sh
# The ghost of a level's best run races beside the bot when asked (--ghost) and changes nothing:
# the race line is the one without it. The result screen says when the best time was beaten.
#   ghost_takes_no_part.sh GAME
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A slow win first: the best run to race against.
"$game" --headless --autoplay=1.2 --level 1 --races 1 --ping-address 127.0.0.1 --data-dir "$work/a" >/dev/null 2>&1 ||
  fail "no first race"
[ -f "$work/a/replays/best-level-01.brr" ] || fail "no best run kept"
cp -r "$work/a" "$work/b"
without=$("$game" --headless --autoplay=0.3 --level 1 --races 1 --ping-address 127.0.0.1 --data-dir "$work/a" 2>/dev/null)
with=$("$game" --headless --verbose --autoplay=0.3 --ghost --level 1 --races 1 --ping-address 127.0.0.1 --data-dir "$work/b" \
  2>"$work/log")
[ -n "$with" ] && [ "$with" = "$without" ] || fail "the ghost changed the race: '$without' became '$with'"
echo "$with"
grep -q "Ghost: the best run of level 1 " "$work/log" || fail "no ghost drove beside the bot"
grep -q "New best time! " "$work/log" || fail "the result screen did not say the best time was beaten"
grep "New best time" "$work/log"
