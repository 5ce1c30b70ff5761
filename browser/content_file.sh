#!/bin/sh
# One file of the browser's content from the native build's: sounds as Ogg Vorbis (a tenth of
# the WAV's size), pictures losslessly recompressed, the font cut down to the letters the game can
# show, the XML naming the Ogg files, the rest as is.
#   browser/content_file.sh IN OUT      (OUT ends in .ogg for a .wav IN)
set -eu
in=$1
out=$2
mkdir -p "$(dirname "$out")"
# The font keeps whole alphabets of the languages the table has (Latin with its accented letters,
# Cyrillic, punctuation, currency), so a new word needs no rebuild, and every character any XML
# text beside it uses, so a new language is never shown as empty boxes.
font_ranges="U+0020-007E,U+00A0-017F,U+0400-045F,U+2010-205E,U+20A0-20BF"
case "$in" in
  # The music is most of the download. At quality 0 its loudness and its spectrum up to 16 kHz
  # stay within 1 dB of the WAV's; only the faint air above that goes, which phones do not play.
  */music_*.wav) oggenc -Q -q 0 -o "$out" "$in" ;;
  *.wav) oggenc -Q -q 3 -o "$out" "$in" ;;
  # optipng keeps the file it replaces as OUT.bak, which the content package would then carry.
  *.png)
    rm -f "$out" "$out.bak"
    optipng -quiet -o2 -strip all -out "$out" "$in"
    rm -f "$out.bak" ;;
  *.ttf)
    texts=$(mktemp)
    trap 'rm -f "$texts"' EXIT
    cat "$(dirname "$in")"/../xml/*.xml >"$texts"
    pyftsubset "$in" --unicodes="$font_ranges" --text-file="$texts" --drop-tables+=FFTM --output-file="$out" ;;
  *.xml) sed -E 's#(sounds/[A-Za-z0-9_]+)\.wav"#\1.ogg"#g' "$in" >"$out" ;;
  *) cp "$in" "$out" ;;
esac
