#!/usr/bin/env bash
# Damages each packaged content file in several ways, one at a time, and runs the game and the
# content checker on each damaged copy: neither may crash, hang or draw a sanitizer report, and
# the checker must name the damaged file (or, for a file the content does not name, stay quiet
# about it without crashing). Damages: truncated to half, garbage of the same length, empty, and a
# wrong root (XML) or another kind's bytes (pictures, sounds, fonts).
#
#   scripts/damage-content.sh BINARY ASSETS [--frames N] [--sample N] [--shard K/N] [--keep DIR]
#
# BINARY is bladetide (the sanitizer build finds the most), ASSETS the built content (the folder
# holding hd/). --sample N tries N variants spread over the whole list instead of all of them;
# --shard K/N tries every Nth of those from the Kth (K from 0), so N runs side by side share it.
# Damaged files that failed are kept in --keep DIR (default: a temporary folder, printed).
set -uo pipefail

binary=$(realpath "$1")
assets=$(realpath "$2")
shift 2
frames=300
sample=0
shard=0/1
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --shard) shard=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "damage-content: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$binary" ] || { echo "damage-content: $binary is not a program" >&2; exit 2; }
[ -f "$assets/hd/xml/preload.xml" ] || { echo "damage-content: $assets has no hd/xml/preload.xml" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "$keep" ] || keep="$work/kept"
mkdir -p "$keep"
cp -r "$assets" "$work/content"
hd="$work/content/hd"
export SDL_AUDIODRIVER=dummy
source_root=$(cd "$(dirname "$0")/.." && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$source_root/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# The packaged content must be clean, or every "names the file" below proves nothing.
if ! "$binary" --check-content --assets "$work/content" --data-dir "$work/data0" >"$work/clean.txt" 2>&1; then
  echo "damage-content: the undamaged content is not clean:"; cat "$work/clean.txt"; exit 1
fi

# A file of another kind to swap in, by extension.
other_kind() {
  case "$1" in
    *.png) echo "$hd/sounds/click.wav" ;;
    *.wav) echo "$hd/hud/sky.png" ;;
    *.ttf|*.plist) echo "$hd/fonts/digits.fnt" ;;
    *) echo "$hd/fonts/digits.png" ;;
  esac
}

# Writes the damaged bytes of $1 (original, kept aside at $2) in place.
damage() {
  local file=$1 original=$2 how=$3 size
  size=$(stat -c %s "$original")
  case "$how" in
    truncate) head -c $((size / 2)) "$original" >"$file" ;;
    # Bytes of the program itself: not content of any kind, the same on every run of one build.
    garbage) tail -c +$((4096 + size % 65536)) "$binary" | head -c "$size" >"$file" ;;
    empty) : >"$file" ;;
    wrongroot) sed -E '0,/<(main|Board|plist)([ >])/s//<wrongroot\2/; s#</(main|Board|plist)>#</wrongroot>#' "$original" >"$file" ;;
    otherkind) cp "$(other_kind "$file")" "$file" ;;
  esac
}

# Whether the game reads the file: every XML file, and every file an XML file or a bitmap font
# names, and the board's particle file, named in its code.
is_named() {
  case "$1" in *.xml|part/f3.plist) return 0 ;; esac
  grep -rqF "${1##*/}" "$hd" --include='*.xml' --include='*.fnt'
}

variants=()
while IFS= read -r name; do
  case "$name" in
    *.xml|*.plist) kinds="truncate garbage empty wrongroot" ;;
    *) kinds="truncate garbage empty otherkind" ;;
  esac
  for how in $kinds; do variants+=("$name $how"); done
done < <(cd "$hd" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)

total=${#variants[@]}
step=1
if [ "$sample" -gt 0 ] && [ "$sample" -lt "$total" ]; then
  step=$(( (total + sample - 1) / sample ))
  # An odd step walks through every kind of damage, not the same one or two each time.
  [ $((step % 2)) -eq 0 ] && step=$((step + 1))
fi

tried=0 crashes=0 reports=0 hangs=0 unnamed=0 refused=0
fail() {  # $1 variant, $2 what
  echo "FAIL $1: $2"
  local dir="$keep/$(echo "$1" | tr '/ ' '__')"
  mkdir -p "$dir" && cp "$hd/${1% *}" "$dir/" && cp "$work/game.err" "$work/check.out" "$dir/" 2>/dev/null
}
sanitized() { grep -qE "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$1"; }

shard_index=${shard%/*}
shard_count=${shard#*/}
for ((i = shard_index * step; i < total; i += step * shard_count)); do
  variant=${variants[$i]}
  name=${variant% *}
  how=${variant#* }
  file="$hd/$name"
  named=no
  if is_named "$name"; then named=yes; fi
  cp "$file" "$work/original"
  damage "$file" "$work/original" "$how"
  tried=$((tried + 1))
  rm -rf "$work/data"

  timeout 120 "$binary" --headless --frames "$frames" --seed 7 --stage 1 --autoplay \
    --assets "$work/content" --data-dir "$work/data" >"$work/game.out" 2>"$work/game.err"
  status=$?
  if [ $status -eq 124 ]; then hangs=$((hangs + 1)); fail "$variant" "the game did not end"
  elif [ $status -ge 128 ]; then crashes=$((crashes + 1)); fail "$variant" "the game ended by signal $((status - 128))"
  elif sanitized "$work/game.err"; then reports=$((reports + 1)); fail "$variant" "sanitizer report from the game"
  elif [ $status -ne 0 ] && [ $status -ne 1 ]; then crashes=$((crashes + 1)); fail "$variant" "the game exited $status"
  fi
  [ $status -eq 1 ] && refused=$((refused + 1))

  timeout 120 "$binary" --check-content --assets "$work/content" --data-dir "$work/data" >"$work/check.out" 2>"$work/check.err"
  status=$?
  if [ $status -eq 124 ]; then hangs=$((hangs + 1)); fail "$variant" "the checker did not end"
  elif [ $status -ge 128 ]; then crashes=$((crashes + 1)); fail "$variant" "the checker ended by signal $((status - 128))"
  elif sanitized "$work/check.err"; then reports=$((reports + 1)); fail "$variant" "sanitizer report from the checker"
  elif [ "$named" = yes ] && { [ $status -ne 1 ] || ! grep -qF "$name" "$work/check.out"; }; then
    unnamed=$((unnamed + 1)); fail "$variant" "the checker does not name $name (exit $status)"
  fi
  cp "$work/original" "$file"
done

echo "damage-content: $tried of $total variants tried; crashes $crashes, sanitizer reports $reports, hangs $hangs, damaged files the checker did not name $unnamed; the game refused $refused with one line"
[ $((crashes + reports + hangs + unnamed)) -eq 0 ]
