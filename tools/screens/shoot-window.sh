#!/usr/bin/env bash
# Screenshots of every screen in the window build under Xvfb, at one window size:
#   bash tools/screens/shoot-window.sh GAME WxH OUT_DIR [DISPLAY_NUMBER]
# GAME is the window build (build/release/app/brannock/brannock); the display number must be free.
# The menus are reached with their keys; the races are driven by the bot, and their screens are
# picked from a run of captures by the log lines the game writes (the payout's " initial").
set -u
game=$1 size=$2 out=$3 disp=:${4:-171}
W=${size%x*} H=${size#*x}
mkdir -p "$out"
[ ! -e /tmp/.X11-unix/X${disp#:} ] || { echo "display $disp is taken: name another" >&2; exit 2; }
Xvfb $disp -screen 0 ${W}x${H}x24 >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
shot() { DISPLAY=$disp import -window root "$out/$1.png"; }
key() { DISPLAY=$disp xdotool key "$@"; sleep 0.8; }

# The menus, one keypress at a time.
data=$(mktemp -d)
DISPLAY=$disp "$game" --window $size --data-dir "$data" >/dev/null 2>&1 & pid=$!
sleep 5
shot before-start
key s; shot store; key Escape
key o; shot settings; key Escape
key h; shot how-to-play; key Escape
key q; shot quit-question; key Escape
key Return; sleep 1.5; shot racing
key Escape; shot pause-panel
key q; shot pause-quit-question
kill $pid; wait $pid 2>/dev/null; rm -rf "$data"

# A race run by the bot, captured over and over until its payout; prints the capture folder and
# the time of the payout.
captured() {  # data-dir game-args...
  local dir=$1; shift
  local frames; frames=$(mktemp -d)
  DISPLAY=$disp "$game" --window $size --data-dir "$dir" "$@" >/dev/null 2>&1 & local run=$!
  local paid=""
  # The game ends by itself once the next race is set up, a few seconds after the payout.
  while kill -0 $run 2>/dev/null; do
    DISPLAY=$disp import -window root "$frames/$(date +%s.%N).png" 2>/dev/null
    if [ -z "$paid" ] && grep -q "^ initial" "$dir/brannock.log" 2>/dev/null; then paid=$(date +%s.%N); fi
    sleep 0.1
  done
  wait $run 2>/dev/null
  echo "$frames ${paid:?no payout was logged}"
}
# The capture nearest `offset` seconds from the payout.
pick() {  # frames paid offset name
  local best
  best=$(python3 -c 'import os,sys; d,t=sys.argv[1],float(sys.argv[2])+float(sys.argv[3]); print(min(os.listdir(d), key=lambda f: abs(float(f[:-4])-t)))' "$1" "$2" "$3")
  cp "$1/$best" "$out/$4.png"
}

# A won race that beats the ghost of a slower win of the same level.
data=$(mktemp -d)
"$game" --headless --autoplay=2.5 --level 2 --races 1 --data-dir "$data" >/dev/null 2>&1
read frames paid < <(captured "$data" --autoplay=2.0 --level 2 --races 1 --ghost)
pick "$frames" "$paid" -0.3 result-won
pick "$frames" "$paid" 1.2 result-won-paid
rm -rf "$frames" "$data"

# A lost race: the notice once both rivals are in, then the result.
data=$(mktemp -d)
read frames paid < <(captured "$data" --autoplay=3.0 --level 1 --races 1)
pick "$frames" "$paid" -6.5 race-lost
pick "$frames" "$paid" -0.5 result-lost
pick "$frames" "$paid" 1.2 result-lost-paid
rm -rf "$frames" "$data"
