#!/usr/bin/env bash
# Plays the browser build (build-web/, made by ./web --build) in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
cache=${BT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bladetide-web}
NODE_PATH="$cache/npm/node_modules" node browser_test.js "${1:-../../build-web}"
