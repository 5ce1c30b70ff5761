#!/bin/sh
# One file of the browser's content from the native build's: sounds as Ogg Vorbis (a tenth of
# the WAV's size), pictures losslessly recompressed, the XML naming the Ogg files, the rest as is.
#   browser/content_file.sh IN OUT      (OUT ends in .ogg for a .wav IN)
set -eu
in=$1
out=$2
mkdir -p "$(dirname "$out")"
case "$in" in
  */music_*.wav) oggenc -Q -q 1 -o "$out" "$in" ;;  # long and soft: a lower rate is not heard
  *.wav) oggenc -Q -q 3 -o "$out" "$in" ;;
  *.png) optipng -quiet -o2 -strip all -clobber -out "$out" "$in" ;;
  *.xml) sed -E 's#(sounds/[A-Za-z0-9_]+)\.wav"#\1.ogg"#g' "$in" >"$out" ;;
  *) cp "$in" "$out" ;;
esac
