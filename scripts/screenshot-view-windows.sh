#!/usr/bin/env bash
# Takes the README's screenshot of the 3D view of the Windows window
# (corvane.exe under Wine): imports MODEL through the window's open dialog,
# clicks 查看模型 (3D), clicks the canvas's middle, and captures the view.
#
#   scripts/screenshot-view-windows.sh [MODEL.e2k [OUTPUT.png]]
#
# MODEL defaults to the twelve-story real file beside the clone, OUTPUT to
# docs/screenshot-view-windows.png. Needs build-win64/ (the windows-x64
# preset; CORVANE_WIN64_BUILD names another folder) and the packages of
# scripts/packages-windows.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
model=${1:-../shared/real-e2k/etabs9.7.1_kN-m_12story_steel-conc.e2k}
output=${2:-docs/screenshot-view-windows.png}
build=${CORVANE_WIN64_BUILD:-build-win64}
[ -f "$build/corvane.exe" ] || { echo "no $build/corvane.exe: build with the windows-x64 preset" >&2; exit 1; }
[ -f "$model" ] || { echo "no $model" >&2; exit 1; }
. scripts/windows-session.sh

work=$PWD/$build/screenshot-view
trap 'win_cleanup' EXIT
win_prefix "$work" win64
win_display "$work"
cp "$model" "$work/model.e2k"

win_gui_start "$build/corvane.exe" "$work/window.log" || { echo "no window" >&2; exit 1; }
id=$win_gui_id
win_gui_import "$id" "$(win_path "$work/model.e2k")"
sleep 2
win_click_client "$id" 392 84   # 查看模型 (3D)
view=$(win_wait_window '查看模型' 30) || { import -window root "$work/failed.png"; echo "no view; see $work/failed.png" >&2; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$view")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
xdotool mousemove 1010 750
sleep 1
eval "$(xdotool getwindowgeometry --shell "$view")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/shot.png"
convert "$work/shot.png" -strip "$output"
win_gui_close || true
echo "wrote $output"
