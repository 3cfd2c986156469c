#!/usr/bin/env bash
# Takes the README's screenshot of the desktop window after a conversion:
# starts the program on a virtual display (Xvfb) with a small window manager,
# imports examples/frame.e2k and saves its stream through the window's own
# dialogs, as a user would with mouse and keyboard, and captures the window
# with its caption bar.
#
#   scripts/screenshot-window.sh [BUILD_DIR [OUTPUT.png [zh|en]]]
#
# BUILD_DIR defaults to build/, OUTPUT to docs/screenshot-linux.png, the
# window's language to zh (the English one: docs/screenshot-linux-en.png).
# The program keeps its settings in a folder of the script's own. Needs the
# packages of scripts/packages-gui.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
output=${2:-docs/screenshot-linux.png}
language=${3:-zh}
program=$build/corvane
[ -x "$program" ] || { echo "no $program: build first (scripts/setup.sh)" >&2; exit 1; }

. scripts/virtual-desktop.sh
desktop_start 1024x768
# Clicks at a point of the main window's client area.
click() { click_in "$main" "$1" "$2"; }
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
mkdir -p "$work/config/Corvane"
printf '[General]\nlanguage=%s\n' "$language" >"$work/config/Corvane/Corvane.conf"
XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)
main=$(window '^Corvane\(etabs')
xdotool windowactivate --sync "$main"

click 88 84     # 读取Etabs模型(e2k), Import ETABS model (e2k)
answer_dialog '^Open$' "$work/frame.e2k"
sleep 1
click 240 84    # 输出ANSYS模型(ans), Export ANSYS model (ans)
answer_dialog '^Save As$' "$work/frame.ans"
for _ in $(seq 100); do [ -s "$work/frame.ans" ] && break; sleep 0.1; done
[ -s "$work/frame.ans" ] || fail "the window saved no stream"

xdotool mousemove 1010 750
sleep 1
import -window "$main" -frame "$work/shot.png"
convert "$work/shot.png" -strip "$output"
echo "wrote $output"
