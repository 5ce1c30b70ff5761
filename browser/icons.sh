#!/bin/sh
# The installed game's icons from the game's mark (art/images/logo.svg): the mark centred on a
# square of the page's theme colour, with room around it for the rounded or circular masks
# phones cut icons with.
#   browser/icons.sh LOGO_SVG OUT_DIR
set -eu
logo=$1
out=$2
mkdir -p "$out"
square=$out/icon.svg
# The mark is 680 x 460: a 900-unit square around its middle leaves a safe margin on every side.
sed -e '0,/<svg [^>]*>/s//<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="900" height="900" viewBox="-110 -220 900 900"><rect x="-110" y="-220" width="900" height="900" fill="#0b1020"\/>/' \
  "$logo" >"$square"
for size in 192 512; do
  rsvg-convert -w $size -h $size -o "$out/icon-$size.png" "$square"
  optipng -quiet -o2 -strip all "$out/icon-$size.png"
done
rm "$square"
