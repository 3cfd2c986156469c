#!/usr/bin/env bash
# Takes the README's screenshot of the desktop window after a conversion:
# starts the program on a virtual display (Xvfb) with a small window manager,
# imports examples/frame.e2k and saves its stream through the window's own
# dialogs, as a user would with mouse and keyboard, and captures the window
# with its caption bar.
#
#   scripts/screenshot-window.sh [BUILD_DIR [OUTPUT.png]]
#
# BUILD_DIR defaults to build/, OUTPUT to docs/screenshot-linux.png. Needs the
# packages of scripts/packages-gui.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
output=${2:-docs/screenshot-linux.png}
program=$build/corvane
[ -x "$program" ] || { echo "no $program: build first (scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# The virtual display picks a free number and tells it on file descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Captures the whole display beside OUTPUT and stops, for a step that failed.
fail() {
  import -window root "${output%.png}-failed.png" 2>/dev/null || true
  echo "$1; the display is in ${output%.png}-failed.png" >&2
  exit 1
}
# Waits (at most 20 s) for a visible window whose name matches, prints its id.
window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1) || true
  [ -n "$id" ] || fail "no window named $1"
  echo "$id"
}
# Clicks at a point of the main window's client area.
click() {
  xdotool windowactivate --sync "$main"
  xdotool mousemove --window "$main" "$1" "$2"
  sleep 0.3
  xdotool click 1
}
# Answers the file dialog that opens: types the full name and presses Enter.
answer_dialog() {
  local dialog
  dialog=$(window "$1")
  xdotool windowactivate --sync "$dialog"
  sleep 0.5
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 15 "$2"
  xdotool key Return
}

cp examples/frame.e2k "$work/frame.e2k"
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)
main=$(window '^Corvane\(etabs')
xdotool windowactivate --sync "$main"

click 88 84     # 读取Etabs模型(e2k)
answer_dialog '^Open$' "$work/frame.e2k"
sleep 1
click 240 84    # 输出ANSYS模型(ans)
answer_dialog '^Save As$' "$work/frame.ans"
for _ in $(seq 100); do [ -s "$work/frame.ans" ] && break; sleep 0.1; done
[ -s "$work/frame.ans" ] || fail "the window saved no stream"

xdotool mousemove 1010 750
sleep 1
import -window "$main" -frame "$work/shot.png"
convert "$work/shot.png" -strip "$output"
echo "wrote $output"
