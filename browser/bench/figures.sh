#!/usr/bin/env bash
# The browser build's figures (browser/bench/figures.js): builds the browser version, the empty
# SDL2 page and the native program, then measures. Starts a private Xvfb when no display is set.
#   browser/bench/figures.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/../.."
cache=${BT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bladetide-web}
browser/setup.sh test
./web --build >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build build-web --target bt_empty_page >/dev/null
cmake --build --preset default --target bladetide >/dev/null
if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1600x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  sleep 1
fi
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
SDL_AUDIODRIVER=dummy NODE_PATH="$cache/npm/node_modules" node browser/bench/figures.js build-web build/host/bladetide "$@"
