#!/bin/sh
# The display server a window test program starts must end when the program aborts, not only at
# a normal exit: a server left behind holds CTest's output pipe and can hang the run.
probe="$1"
pidfile=$(mktemp)
trap 'rm -f "$pidfile"' EXIT
env -u DISPLAY "$probe" "$pidfile" </dev/null
code=$?
[ "$code" -eq 77 ] && exit 77
pid=$(cat "$pidfile")
if [ -z "$pid" ]; then echo "the probe wrote no server (exit $code)"; exit 1; fi
i=0
while [ $i -lt 50 ]; do
  if ! kill -0 "$pid" 2>/dev/null; then echo "the display server ended with the aborted program"; exit 0; fi
  sleep 0.1
  i=$((i + 1))
done
kill "$pid"
echo "the display server $pid outlived the aborted program"
exit 1
