#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, skipping those already there.
# Uses sudo when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  nlohmann-json3-dev libbullet-dev libsdl2-dev libimgui-dev libstb-dev libcurl4-openssl-dev
  libgl-dev libgl1-mesa-dri fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  mono-mcs mono-runtime
  xvfb xauth libclang-rt-14-dev jq python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
