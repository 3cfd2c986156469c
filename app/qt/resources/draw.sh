#!/usr/bin/env bash
# Draws the window's pictures with ImageMagick: the logo (131 x 47), the
# banner (183 x 46) in Chinese and in English, and the application icon (256 x 256). The images are kept
# in the repository; run this only to change them on purpose.
set -euo pipefail
cd "$(dirname "$0")"
sans=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
sans_regular=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
navy='#1b3f6e'
steel='#3a78c2'

# A small storey frame: two bays, two storeys, one brace.
frame() {  # x0 y0 bay height stroke colour
  local x=$1 y=$2 b=$3 h=$4 w=$5 c=$6
  echo "stroke $c stroke-width $w fill none
        line $x,$((y + 2 * h)) $x,$y
        line $((x + b)),$((y + 2 * h)) $((x + b)),$y
        line $((x + 2 * b)),$((y + 2 * h)) $((x + 2 * b)),$y
        line $x,$y $((x + 2 * b)),$y
        line $x,$((y + h)) $((x + 2 * b)),$((y + h))
        line $x,$((y + 2 * h)) $((x + b)),$((y + h))"
}

convert -size 131x47 xc:white \
  -draw "$(frame 6 8 14 14 2 "$navy")" \
  -draw "stroke $steel stroke-width 2 line 2,38 44,38" \
  -font "$sans" -pointsize 20 -fill "$navy" -annotate +50+26 'Corvane' \
  -font "$sans_regular" -pointsize 10 -fill "$steel" -annotate +51+39 'e2k → ans' \
  -quality 92 logo.jpg

convert -size 46x183 gradient:"$steel"-"$navy" -rotate -90 \
  -draw "$(frame 150 7 12 15 2 'rgba(255,255,255,0.35)')" \
  -font "$cjk" -pointsize 15 -fill white -annotate +10+21 'Corvane 使用说明' \
  -font "$sans_regular" -pointsize 11 -fill '#dbe8f7' -annotate +10+37 'User guide: click to open ›' \
  -quality 92 banner.jpg

# The banner of the English window.
convert -size 46x183 gradient:"$steel"-"$navy" -rotate -90 \
  -draw "$(frame 150 7 12 15 2 'rgba(255,255,255,0.35)')" \
  -font "$sans_regular" -pointsize 15 -fill white -annotate +10+21 'Corvane user guide' \
  -font "$sans_regular" -pointsize 11 -fill '#dbe8f7' -annotate +10+37 'Click here to open it ›' \
  -quality 92 banner-en.jpg

convert -size 256x256 xc:none \
  -fill "$navy" -draw 'roundrectangle 8,8 247,247 40,40' \
  -draw "$(frame 48 48 80 76 14 white)" \
  -draw "stroke $steel stroke-width 14 line 28,207 228,207" \
  -depth 8 -strip icon.png
mv icon.png corvane.png
