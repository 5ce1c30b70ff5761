#!/usr/bin/env bash
# Runs every built fuzz target for a while, as many at once as there are cores, each seeded with
# its corpus under tests/fuzz/corpus/<name> and with the built content of its kind (the pictures,
# sounds, fonts, particle files and XML the game ships), so the runs start from real files.
#
#   scripts/fuzz-briefly.sh DIR SECONDS [JOBS]
#
# DIR holds the fuzz_* programs (build-asan/tests/fuzz); the built content is DIR/../../assets.
# Prints one line a target: its runs, and FAILED with the tail of its log when it found a crash;
# with FUZZ_KEEP=DIR the failing inputs are kept there.
set -euo pipefail
dir=$1
seconds=$2
jobs=${3:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
content="$dir/../../assets/hd"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The built content each target starts from: files of its kind, small enough to mutate quickly
# (a sound is cut to its header and first samples).
seed_from_content() {
  local name=$1 to=$2 f
  [ -d "$content" ] || return 0
  case "$name" in
    fuzz_png) find "$content" -name '*.png' -size -16k -exec cp {} "$to"/ \; ;;
    fuzz_wav) for f in "$content"/sounds/*.wav; do head -c 4096 "$f" >"$to/$(basename "$f")"; done ;;
    fuzz_bmfont) cp "$content"/fonts/*.fnt "$to"/ ;;
    fuzz_particles) cp "$content"/part/*.plist "$to"/ ;;
    fuzz_clip) cp "$content"/clips/*.xml "$to"/ ;;
    fuzz_localize) cp "$content"/xml/localize.xml "$to"/ ;;
    fuzz_picture|fuzz_xml) cp "$content"/xml/*.xml "$to"/ ;;
    fuzz_levels) cp "$content"/levels/*.xml "$content"/xml/board.xml "$to"/ ;;
    fuzz_savefile) cp "$content"/xml/datag.xml "$to"/ ;;
  esac
}

run_one() {
  local f=$1 name corpus
  name=$(basename "$f")
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "$root/tests/fuzz/corpus/$name" ] && cp -r "$root/tests/fuzz/corpus/$name"/. "$corpus"/
  seed_from_content "$name" "$corpus"
  if "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$name-" "$corpus" >"$work/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$') runs in ${seconds}s, no crash"
  else
    echo "fuzz $name FAILED:"; tail -40 "$work/$name.log"
    # The input that failed outlives the run when FUZZ_KEEP names a folder for it.
    [ -n "${FUZZ_KEEP:-}" ] && mkdir -p "$FUZZ_KEEP" && cp "$work/$name-"* "$FUZZ_KEEP"/ 2>/dev/null
    return 1
  fi
}

status=0
running=0
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  run_one "$f" >"$work/$(basename "$f").result" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
cat "$work"/*.result
exit $status
