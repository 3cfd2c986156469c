#!/usr/bin/env bash
# Takes the README's screenshot of the Windows window (corvane.exe under
# Wine) after a conversion: starts it on a virtual display, imports
# examples/frame.e2k and saves its stream through the window's own dialogs,
# with simulated mouse and keys, and captures the window with its frame.
#
#   scripts/screenshot-windows.sh [OUTPUT.png [zh|en]]
#
# OUTPUT defaults to docs/screenshot-windows.png, the window's language to zh
# (the English one: docs/screenshot-windows-en.png). Needs build-win64/ (cmake
# --preset windows-x64 && cmake --build --preset windows-x64), whose
# programs Wine runs on any x86-64 machine, and the packages of
# scripts/packages-windows.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-windows.png}
language=${2:-zh}
[ -f build-win64/corvane.exe ] || { echo "no build-win64/corvane.exe: build with the windows-x64 preset" >&2; exit 1; }
. scripts/windows-session.sh

work=$PWD/build-win64/screenshot
trap 'win_cleanup' EXIT
win_prefix "$work" win64
win_display "$work"
win_language "$language"
cp examples/frame.e2k "$work/frame.e2k"
rm -f "$work/frame.ans"

win_gui_start build-win64/corvane.exe "$work/window.log" || { echo "no window" >&2; exit 1; }
id=$win_gui_id
win_gui_import "$id" "$(win_path "$work/frame.e2k")"
sleep 1
win_gui_export "$id" "$(win_path "$work/frame.ans")"
for _ in $(seq 100); do [ -s "$work/frame.ans" ] && break; sleep 0.1; done
[ -s "$work/frame.ans" ] || { import -window root "$work/failed.png"; echo "no stream saved; see $work/failed.png" >&2; exit 1; }

xdotool mousemove 1010 750
sleep 1
eval "$(xdotool getwindowgeometry --shell "$id")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/shot.png"
convert "$work/shot.png" -strip "$output"
win_gui_close || true
echo "wrote $output"
