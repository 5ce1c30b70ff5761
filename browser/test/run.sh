#!/usr/bin/env bash
# Plays the browser build (build-web/, made by ./web --build) in headless Chromium, after checking
# that its font has every letter its texts use.
#   browser/test/run.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../../build-web}")
cd "$(dirname "$0")"
cache=${BT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bladetide-web}
./font_covers_texts.py "$build/content"
NODE_PATH="$cache/npm/node_modules" node browser_test.js "$build"
