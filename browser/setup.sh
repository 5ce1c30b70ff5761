#!/usr/bin/env bash
# Installs what the browser build needs (only what is missing): Debian's emscripten, the content
# encoders (oggenc for the sounds, optipng for the pictures, pyftsubset for the font), the tools
# that unpack Debian source packages and a deb-src entry for the archive the machine already
# uses. With "test", also Chromium and puppeteer-core (from npm, into the cache, outside the tree).
#   browser/setup.sh [test]
set -euo pipefail
cache=${BT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bladetide-web}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(emscripten dpkg-dev xz-utils python3 vorbis-tools optipng fonttools python3-fonttools)
[ "${1:-}" = test ] && packages+=(chromium)
# Debian's npm conflicts with a node that brings its own; either serves.
command -v npm >/dev/null || packages+=(npm)

updated=0
update() {
  [ $updated -eq 1 ] && return
  $sudo apt-get update -qq
  updated=1
}

# apt-get source needs the archive's source lists: the same archive and suites as its binaries.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/bladetide-src.sources >/dev/null
  elif grep -q '^deb ' /etc/apt/sources.list 2>/dev/null; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/bladetide-src.list >/dev/null
  else
    echo "browser/setup.sh: no Debian archive entry to add a deb-src entry for" >&2
    exit 1
  fi
  update
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = test ] && [ ! -f "$cache/npm/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$cache/npm"
  # 22.x is the last line that runs on Debian 12's node 18.
  npm install --silent --no-audit --no-fund --prefix "$cache/npm" puppeteer-core@22.15.0 >/dev/null
fi
