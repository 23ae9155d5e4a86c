#!/usr/bin/env bash
# Builds the C++ libraries the web build links, for WebAssembly, from Debian's source packages:
# Bullet (collision and dynamics), Dear ImGui's core, and the stb image
# codecs and Ogg Vorbis decoder from Debian's stb headers. Emscripten's own ports are downloaded at build time, so
# they are not used.
#
# The result goes into a cache outside the clone, one folder per combination of compiler,
# source versions and this script, so a machine builds them once:
#   ${BRANNOCK_WEB_CACHE:-$HOME/.cache/brannock-web}/libs-<key>/{include,lib,lib/pkgconfig}
# Prints that folder on its last line.
set -euo pipefail
script="$(readlink -f "$0")"
cache_root="${BRANNOCK_WEB_CACHE:-$HOME/.cache/brannock-web}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

source_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }
bullet_version="$(source_version bullet)"
imgui_version="$(source_version imgui)"
if [ -z "$bullet_version" ] || [ -z "$imgui_version" ]; then
  echo "build-libs: no source packages for bullet and imgui (is a deb-src entry in the apt sources?)" >&2
  exit 1
fi
emcc_version="$(emcc --version | sed -n 1p)"  # reads it all: head would close the pipe under emcc
key="$( { echo "$emcc_version"; echo "$bullet_version"; echo "$imgui_version"; cat "$script"; } | sha256sum | cut -c1-16)"
prefix="$cache_root/libs-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
work="$(mktemp -d "$cache_root/work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
jobs="${BRANNOCK_WEB_JOBS:-$(nproc)}"
[ "$jobs" -gt 4 ] && jobs=4
# WebAssembly's own exceptions: a call that may throw stays a plain call, where Emscripten's
# JavaScript exceptions send it through a JavaScript trampoline (slower, and more code). Every
# object the page links is built the same way.
flags="-O2 -fwasm-exceptions"
# What is not on the frame's hot path is built for size: the page downloads every byte.
small_flags="-Os -fwasm-exceptions"

(cd "$work" && apt-get source -q bullet imgui >&2)
bullet_dir="$(find "$work" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
imgui_dir="$(find "$work" -maxdepth 1 -type d -name 'imgui-*' | head -1)"

# Bullet: the libraries CMake's FindBullet asks for (the physics wrapper links three of them),
# single precision as in Debian's default build.
emcmake cmake -S "$bullet_dir" -B "$work/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS="$flags" \
  -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF >&2
cmake --build "$work/bullet-build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics BulletSoftBody >&2
mkdir -p "$prefix/include/bullet"
(cd "$bullet_dir/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
find "$work/bullet-build" -name 'libLinearMath.a' -o -name 'libBulletCollision.a' -o -name 'libBulletDynamics.a' -o -name 'libBulletSoftBody.a' |
  while read -r lib; do cp "$lib" "$prefix/lib/"; done

# stb: the Debian headers, with their implementations compiled once here (Debian's
# stb_vorbis.h carries its implementation unless STB_VORBIS_HEADER_ONLY is defined, as its
# libstb does).
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_rect_pack.h \
   /usr/include/stb/stb_truetype.h /usr/include/stb/stb_vorbis.h "$prefix/include/stb/"
cat > "$work/stb.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <stb/stb_vorbis.h>
C
emcc $small_flags -I"$prefix/include" -c "$work/stb.c" -o "$work/stb.o"
emar rcs "$prefix/lib/libstb.a" "$work/stb.o"

# Dear ImGui's core (the game draws its draw data with a renderer of its own), with stb's
# rectangle packer and font rasteriser from Debian's headers, as Debian builds it.
mkdir -p "$prefix/include/imgui" "$work/imgui-obj"
cp "$imgui_dir"/*.h "$prefix/include/imgui/"
imgui_defines=(-DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>'
               -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>')
for source in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp; do
  em++ $small_flags -std=c++17 "${imgui_defines[@]}" -I"$imgui_dir" -I"$prefix/include" \
    -c "$imgui_dir/$source" -o "$work/imgui-obj/$(basename "$source" .cpp).o" &
  while [ "$(jobs -r | wc -l)" -ge "$jobs" ]; do wait -n; done
done
wait
emar rcs "$prefix/lib/libimgui.a" "$work"/imgui-obj/*.o
cat > "$prefix/lib/pkgconfig/imgui.pc" <<PC
prefix=$prefix
Name: imgui
Description: Dear ImGui for WebAssembly (built from Debian's source package $imgui_version)
Version: ${imgui_version%%+*}
Cflags: -I\${prefix}/include/imgui -I\${prefix}/include -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION
Libs: \${prefix}/lib/libimgui.a \${prefix}/lib/libstb.a
PC
touch "$prefix/.complete"
echo "$prefix"
