# Sourced by the screenshot scripts of the Linux windows: a virtual display
# (Xvfb) with a small window manager, and the steps that drive a window on
# it. The caller sets `output` (the picture it takes) before it sources
# this file; `work` is a folder of its own, removed at the end with every
# program started (add their process ids to `pids`).
#
#   desktop_start WIDTHxHEIGHT

work=$(mktemp -d)
pids=()
desktop_finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap desktop_finish EXIT

desktop_start() {
  # The virtual display picks a free number and tells it on file descriptor 3.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display")
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
}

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
# Clicks at a point of a window's client area: WINDOW X Y.
click_in() {
  xdotool windowactivate --sync "$1"
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.3
  xdotool click 1
}
