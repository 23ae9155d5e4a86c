#!/bin/sh
# Installs the build into a fresh folder and runs the installed game there, with no
# BRANNOCK_ASSETS: it must name and use the assets folder installed beside it.
set -u
build="$1"
prefix="$(mktemp -d /tmp/brannock-install-XXXXXX)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
game="$prefix/bin/brannock"
out=$(env -u BRANNOCK_ASSETS "$game" --help) || { echo "--help failed"; exit 1; }
echo "$out" | tail -1
echo "$out" | grep -qxF "assets folder: $prefix/share/brannock/assets" \
  || { echo "the installed game does not use the assets installed beside it"; exit 1; }
env -u BRANNOCK_ASSETS "$game" --headless --frames 30 --data-dir "$prefix/data" --ping-address 127.0.0.1 >/dev/null \
  || { echo "the installed game did not run"; exit 1; }
echo "installed game ran from $prefix"
