#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, skipping those already there, and
# what the browser build needs: Emscripten, Chromium, the source packages it compiles its
# libraries from (through a deb-src twin of the system's own Debian entries) and the browser
# test's npm packages. Uses sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ clang pkg-config
  nlohmann-json3-dev libbullet-dev libsdl2-dev libimgui-dev libstb-dev libcurl4-openssl-dev libc-ares-dev
  libgl-dev libgl1-mesa-dri fonts-dejavu-core
  libvorbis-dev  # tools/audio writes the shipped Ogg Vorbis sounds (the game decodes with stb_vorbis)
  libgtest-dev libgmock-dev libbenchmark-dev
  mono-mcs mono-runtime
  xvfb xauth libclang-rt-14-dev jq python3
  # the browser build and its test
  emscripten node-acorn dpkg-dev chromium
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)

# apt-get source needs deb-src entries; they mirror the system's own Debian ones.
updated=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/brannock-deb-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/brannock-deb-src.list >/dev/null
  fi
  $sudo apt-get update -q
  updated=1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ "$updated" -eq 1 ] || $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser test drives Debian's Chromium with playwright-core (no browser download).
if [ ! -f tests/web/node_modules/playwright-core/package.json ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
fi
