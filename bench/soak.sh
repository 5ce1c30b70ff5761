#!/bin/sh
# Soak: the built-in player plays thousands of stages headless in the sanitizer build, with
# restarts after each game over and continues, and the peak memory of a short and of a long run
# is compared: a leak or an ever-growing list shows as a long run that needs more.
#
#   bench/soak.sh [SHORT [LONG]]      default 1000 and 10000 stages
#
# BUILD=dir picks an already configured sanitizer build (default: the asan preset's build-asan).
# Exits non-zero on any sanitizer report, on a failed run, or when the long run's peak memory is
# more than 5% above the short run's.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
short=${1:-1000}
long=${2:-10000}
build=${BUILD:-}
if [ -z "$build" ]; then
  build="$root/build-asan"
  (cd "$root" && cmake --preset asan >/dev/null && cmake --build --preset asan --target bladetide)
fi
program="$build/host/bladetide"
work=$(mktemp -d "${TMPDIR:-/tmp}/bladetide-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The address sanitizer keeps freed memory in a quarantine (256 MB) and per-size caches, which
# alone make a long run's peak grow; ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=0 measures
# the game's own memory (300 and 1,500 stages: 113.9 and 116.0 MB).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One soak run of $1 stages; leaves "KB SECONDS" (peak resident memory, time) in $work/$1.time.
soak() {
  status=0
  # Two minutes of play a stage at most: a run that stalls ends instead of hanging the soak.
  /usr/bin/time -f "%M %e" -o "$work/$1.time" "$program" --headless --autoplay --stages "$1" \
    --frames $(($1 * 7200)) --seed 11 --data-dir "$work/data$1" --report "$work/$1.json" 2>"$work/$1.err" ||
    status=$?
  if [ "$status" -ne 0 ] || grep -q -e "ERROR: AddressSanitizer" -e "ERROR: LeakSanitizer" -e "runtime error" "$work/$1.err"; then
    tail -40 "$work/$1.err" >&2
    echo "soak: the run of $1 stages failed (status $status) or the sanitizers reported" >&2
    exit 1
  fi
  played=$(grep -c '"stage":' "$work/$1.json" || true)
  if [ "$played" -ne "$1" ]; then
    echo "soak: the run stalled after $played of $1 stages" >&2
    tail -3 "$work/$1.json" >&2
    exit 1
  fi
}

soak "$short"
soak "$long"
read short_kb short_s < "$work/$short.time"
read long_kb long_s < "$work/$long.time"
awk -v s="$short" -v l="$long" -v skb="$short_kb" -v lkb="$long_kb" -v ss="$short_s" -v ls="$long_s" 'BEGIN {
  printf "stages  peak memory  seconds  per stage\n"
  printf "%6d  %8.1f MB  %7.0f  %6.1f ms\n", s, skb / 1024, ss, 1000 * ss / s
  printf "%6d  %8.1f MB  %7.0f  %6.1f ms\n", l, lkb / 1024, ls, 1000 * ls / l
  growth = 100 * (lkb - skb) / skb
  printf "growth from %d to %d stages: %+.1f%%\n", s, l, growth
  exit (growth > 5) ? 1 : 0
}'
