#!/usr/bin/env bash
# Takes the README's screenshot of the 3D view (Linux, Qt): starts the
# window on a virtual display (Xvfb) with a small window manager, imports
# MODEL through the window's own open dialog, clicks 查看模型 (3D), picks a
# member with a click, and captures the view window with its frame.
#
#   scripts/screenshot-view.sh [BUILD_DIR [MODEL.e2k [OUTPUT.png]]]
#
# BUILD_DIR defaults to build/, MODEL to the twelve-story real file beside
# the clone, OUTPUT to docs/screenshot-view-linux.png. Needs the packages of
# scripts/packages-gui.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
model=${2:-../shared/real-e2k/etabs9.7.1_kN-m_12story_steel-conc.e2k}
output=${3:-docs/screenshot-view-linux.png}
program=$build/corvane
[ -x "$program" ] || { echo "no $program: build first (scripts/setup.sh)" >&2; exit 1; }
[ -f "$model" ] || { echo "no $model" >&2; exit 1; }

. scripts/virtual-desktop.sh
desktop_start 1280x900

cp "$model" "$work/model.e2k"
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)
main=$(window '^Corvane\(etabs')
click_in "$main" 88 84      # 读取Etabs模型(e2k)
dialog=$(window '^Open$')
xdotool windowactivate --sync "$dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 15 "$work/model.e2k"
xdotool key Return
sleep 2
click_in "$main" 392 84     # 查看模型 (3D)
view=$(window '查看模型')
xdotool windowactivate --sync "$view"
xdotool windowsize --sync "$view" 1000 720
sleep 1
# A click on the middle of the canvas names what lies there, if anything.
xdotool mousemove --window "$view" 500 380 click 1
xdotool mousemove 1270 890
sleep 1
import -window "$view" -frame "$work/shot.png"
convert "$work/shot.png" -strip "$output"
echo "wrote $output"
