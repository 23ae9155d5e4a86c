#!/bin/sh
# Runs the game headless with the given arguments; passes when it exits with CODE and its output
# holds TEXT.   expect_refusal.sh GAME CODE TEXT [ARGUMENTS...]
game="$1"; expected_code="$2"; text="$3"; shift 3
out=$("$game" --headless --data-dir "$(mktemp -d)" "$@" 2>&1)
code=$?
echo "$out"
[ "$code" -eq "$expected_code" ] || { echo "expected exit code $expected_code, got $code"; exit 1; }
echo "$out" | grep -qF -- "$text" || { echo "the output does not say: $text"; exit 1; }
