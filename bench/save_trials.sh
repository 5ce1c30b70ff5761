#!/bin/sh
# Kill during save, at length: the game is killed with SIGKILL at random moments while it saves,
# alone or with a second copy in the same data directory, and every save left behind must load
# whole. Prints "save trials: N (...), K killed inside a write, L saves lost"; exits non-zero when
# any save was lost.
#
#   bench/save_trials.sh [TRIALS]      default 1000
#
# BUILD=dir picks an already configured build (default: the default preset's build/).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-}
if [ -z "$build" ]; then
  build="$root/build"
  (cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --target bladetide test_flow)
fi
BT_SAVE_TRIALS=${1:-1000} "$build/tests/test_flow" --gtest_filter='SaveTrials.*' --gtest_brief=1
