#!/bin/sh
# Runs the game on a broken scene file; passes when it exits with 2 and names the file and field.
game="$1"; scene="$2"
out=$("$game" --headless --data-dir "$(mktemp -d)" --scene "$scene" 2>&1)
code=$?
echo "$out"
[ "$code" -eq 2 ] || { echo "expected exit code 2, got $code"; exit 1; }
echo "$out" | grep -q "broken_scene.json:/objects/0/components/0/fields/steps: expected a whole number, found text" \
  || { echo "the message does not name the file and the field"; exit 1; }
