#!/usr/bin/env bash
# Builds the browser build's libraries from Debian's source packages with emscripten, as static
# libraries in one prefix outside the tree. Each library is built once: a stamp names its source
# version, the compiler and its recipe, so a second run rebuilds nothing and a change to any of
# them rebuilds that library and those after it. Prints the prefix on its last line.
#   browser/deps.sh [CACHE_DIR]     (default: $XDG_CACHE_HOME/bladetide-web, else ~/.cache/bladetide-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${BT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bladetide-web}}
prefix=$cache/prefix
jobs=${BT_WEB_JOBS:-$(nproc)}
mkdir -p "$cache/src" "$cache/build" "$cache/stamps" "$prefix"
log=$cache/build.log

emver=$(emcc --version | head -1)

# Configure and install one CMake project into the prefix, static, found through the prefix only.
cmake_build() {
  local name=$1 src=$2
  shift 2
  local b=$cache/build/$name
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >>"$log" 2>&1
  cmake --build "$b" -j "$jobs" >>"$log" 2>&1
  cmake --install "$b" >>"$log" 2>&1
}

zlib() {
  local src=$1 b=$cache/build/zlib
  rm -rf "$b" && cp -r "$src" "$b"
  # zlib's CMake file does not work on the dfsg source; its own configure does.
  (cd "$b" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a && emmake make install) >>"$log" 2>&1
}
libpng() {
  cmake_build libpng "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
freetype() {
  # Against our zlib: without it FreeType compiles its own copy in, and the two collide at link.
  cmake_build freetype "$1" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
box2d() {
  cmake_build box2d "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
pugixml() { cmake_build pugixml "$1" -DPUGIXML_BUILD_TESTS=OFF; }
sdl2() {
  # The emscripten video and audio backends, GLES2 through WebGL, no threads.
  cmake_build sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
sdl2_ttf() {
  cmake_build sdl2_ttf "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
}
sdl2_mixer() {
  # WAV, and OGG through the bundled stb_vorbis: the only formats the game ships.
  cmake_build sdl2_mixer "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_INSTALL=ON
}
sdl2_image() {
  cmake_build sdl2_image "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_INSTALL=ON
}

# In build order: each after what it links against. SDL2, the slow one, needs none of the others.
recipes=(
  "sdl2 libsdl2"
  "zlib zlib"
  "libpng libpng1.6"
  "freetype freetype"
  "box2d box2d"
  "pugixml pugixml"
  "sdl2_ttf libsdl2-ttf"
  "sdl2_mixer libsdl2-mixer"
  "sdl2_image libsdl2-image"
)

# The source as Debian ships it (its patches applied), fetched once: the newest version the
# archive lists that can be had (a mirror may list a security update it does not carry).
source_dir() {
  local pkg=$1 version dir
  local versions
  versions=$(apt-cache showsrc "$pkg" | awk '/^Version:/ {print $2}' | sort -uVr)
  [ -n "$versions" ] || { echo "browser/deps.sh: no source package $pkg (is there a deb-src entry?)" >&2; exit 1; }
  for version in $versions; do
    dir=$(find "$cache/src/$pkg-${version#*:}" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1 || true)
    if [ -z "$dir" ]; then
      rm -rf "$cache/src/$pkg-${version#*:}"
      mkdir -p "$cache/src/$pkg-${version#*:}"
      if ! (cd "$cache/src/$pkg-${version#*:}" && apt-get source -qq "$pkg=$version") >>"$log" 2>&1; then
        rm -rf "$cache/src/$pkg-${version#*:}"
        continue
      fi
      dir=$(find "$cache/src/$pkg-${version#*:}" -mindepth 1 -maxdepth 1 -type d | head -1)
    fi
    echo "$pkg $version $dir"
    return
  done
  echo "browser/deps.sh: apt-get source $pkg failed for every version the archive lists (see $log)" >&2
  exit 1
}

: >"$log"
stale=0
for r in "${recipes[@]}"; do
  set -- $r
  name=$1
  read -r pkg version dir < <(source_dir "$2")
  stamp=$cache/stamps/$name
  want="$version|$emver|$(declare -f cmake_build "$name" | sha256sum | cut -c1-16)"
  # Once one library is rebuilt, everything after it is too: it may link against it.
  if [ $stale -eq 0 ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then continue; fi
  stale=1
  echo "web deps: building $pkg $version" >&2
  start=$SECONDS
  rm -f "$stamp"
  "$name" "$dir" || { echo "browser/deps.sh: $pkg did not build (see $log)" >&2; tail -20 "$log" >&2; exit 1; }
  echo "$want" >"$stamp"
  echo "web deps: $pkg built in $((SECONDS - start)) s" >&2
done
echo "$prefix"
