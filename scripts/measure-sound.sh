#!/usr/bin/env bash
# Records what the game sends to the sound card while the built-in player plays a stage, through
# SDL's disk audio driver, and counts the samples that would clip in a 16-bit output.
#
#   scripts/measure-sound.sh BINARY [STAGE [FRAMES]]     (a display is needed: run under Xvfb)
#
# The mixer mixes in 32-bit float, so the file is raw float stereo at 44.1 kHz; a sample at or
# past full scale (|x| >= 1) is one a 16-bit device would clip. Exits 1 when any sample does.
set -euo pipefail

binary=$(realpath "$1")
stage=${2:-3}
frames=${3:-1800}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.f32" \
  "$binary" --data-dir "$work/data" --window 375x667 --stage "$stage" --autoplay --seed 1 \
  --frames "$frames" >/dev/null 2>&1

python3 - "$work/mix.f32" <<'PY'
import array, math, sys
samples = array.array('f', open(sys.argv[1], 'rb').read())
clipped = sum(1 for v in samples if abs(v) >= 1.0)
peak = max((abs(v) for v in samples), default=0.0)
power = sum(v * v for v in samples) / max(1, len(samples))
db = lambda x: 20 * math.log10(x) if x > 0 else float('-inf')
print(f"{len(samples) / 2 / 44100:.1f} s: {clipped} clipped samples, peak {db(peak):.2f} dBFS, "
      f"average {db(math.sqrt(power)):.2f} dBFS")
sys.exit(1 if clipped else 0)
PY
