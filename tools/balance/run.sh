#!/usr/bin/env bash
# Balance table: the autoplay bot races every level once, at its first attempt, with a fresh
# save each time, for a quick and a slow reaction. Wins per reaction are counted at the end.
#
#   tools/balance/run.sh [BUILD_DIR] [REACTION...]
#
# BUILD_DIR defaults to build-release (configured here with -DCMAKE_BUILD_TYPE=Release when missing).
# Reactions default to 0.3 and 2.5 seconds. BRANNOCK_ASSETS picks another assets folder.
# Needs python3 (to set the level in a fresh save record).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-release}"
shift || true
reactions=("$@")
[ ${#reactions[@]} -eq 0 ] && reactions=(0.3 2.5)

if [ ! -x "$build/app/brannock/brannock" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRANNOCK_WINDOW=OFF >/dev/null
  ninja -C "$build" brannock >/dev/null
fi
if [ ! -x "$build/app/save_tool/brannock-save" ]; then ninja -C "$build" brannock-save >/dev/null; fi
game="$build/app/brannock/brannock"
saveTool="$build/app/save_tool/brannock-save"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A fresh save record, as the game writes it on its first start.
"$game" --headless --frames 1 --data-dir "$scratch/fresh" >/dev/null 2>&1 || true
"$saveTool" dump "$scratch/fresh/GameStateqmr.Gd" >"$scratch/fresh.json"

# The level is put into the save before the game starts, so the first race set up is level K.
startAt() {  # startAt LEVEL DATA_DIR
  mkdir -p "$2"
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); r["currentSelectLevel"]=r["UnlimitedLevel"]=int(sys.argv[2]); json.dump(r,open(sys.argv[3],"w"))' \
    "$scratch/fresh.json" "$1" "$2/start.json"
  "$saveTool" write "$2/start.json" "$2/GameStateqmr.Gd"
}

printf '%-6s' level
for r in "${reactions[@]}"; do printf ' | %-22s' "reaction ${r} s"; done
printf '\n'
declare -A wins lateWins
for r in "${reactions[@]}"; do wins[$r]=0; lateWins[$r]=0; done
for level in $(seq 1 20); do
  printf '%-6s' "$level"
  for r in "${reactions[@]}"; do
    data="$scratch/$level-$r"
    startAt "$level" "$data"
    line="$("$game" --headless --autoplay="$r" --data-dir "$data" 2>/dev/null | grep '^race 1:' || true)"
    if [[ "$line" == *", won,"* ]]; then
      result=won; wins[$r]=$((wins[$r] + 1))
      [ "$level" -ge 11 ] && lateWins[$r]=$((lateWins[$r] + 1))
    elif [[ "$line" == *", lost,"* ]]; then result=lost
    else result="no result"
    fi
    time="$(sed -n 's/.*race time \([0-9.]*\) s.*/\1/p' <<<"$line")"
    raced="$(sed -n 's/.*level raced \([0-9]*\).*/\1/p' <<<"$line")"
    [ -n "$raced" ] && [ "$raced" != "$level" ] && result="raced level $raced"
    printf ' | %-6s %-15s' "$result" "${time:+$time s}"
  done
  printf '\n'
done
for r in "${reactions[@]}"; do
  echo "reaction $r s: won ${wins[$r]} of 20 levels, ${lateWins[$r]} of levels 11-20"
done
