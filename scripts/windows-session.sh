# Shell functions for running the Windows programs under Wine: a fresh
# prefix, a virtual display and the window driven with clicks and keys.
# Sourced by scripts/test-stage-30-windows.sh and scripts/screenshot-windows.sh.
#
# After win_prefix DIR [ARCH] and win_display DIR, WINEPREFIX and DISPLAY are
# set for every Wine command that follows, and win_wine names the Wine loader
# that runs the prefix's programs; win_prefix_end ends the prefix's own wine
# server, win_cleanup ends everything these functions started (the display
# by its process id).

# The caption of the main window, byte for byte, in Chinese and in English.
WIN_CAPTION='Corvane(etabs to Ansys) from Tellbrook, 转换程序(2014-01-21)'
WIN_CAPTION_EN='Corvane(etabs to Ansys) from Tellbrook, converter(2014-01-21)'
# The window's client size and the centres of its two buttons inside it.
WIN_CLIENT_WIDTH=544
WIN_CLIENT_HEIGHT=499
WIN_BUTTON1=(88 84)
WIN_BUTTON2=(240 84)

# Wine's two loaders. The `wine` wrapper picks the 32-bit one while wine32
# is installed, so the 64-bit one is called by its path (Debian keeps it off
# the PATH). Set CORVANE_WINE32 or CORVANE_WINE64 to use others.
WIN_WINE32=${CORVANE_WINE32:-/usr/lib/wine/wine}
WIN_WINE64=${CORVANE_WINE64:-/usr/lib/wine/wine64}

win_wine=
win_xvfb_pid=
win_gui_pid=
win_gui_id=

win_log() { printf '%s\n' "$*"; }

# A fresh Wine prefix in DIR/prefix, 32-bit (ARCH win32, the default) or
# 64-bit (win64), whose programs every later Wine command runs with the
# loader for ARCH ($win_wine), never one of the other width. It is set up as
# a Windows machine with Chinese fonts would be: Arial, Tahoma and the dialog
# fonts fall back to a Chinese font, Wine's own fonts (the caption buttons)
# are in the Fonts folder, and Wine draws the window frames itself (no
# window manager here).
win_prefix() {
  local dir=$1 arch=${2:-win32}
  case $arch in
    win32) win_wine=$WIN_WINE32 ;;
    win64) win_wine=$WIN_WINE64 ;;
    *) win_log "no Wine prefix of kind '$arch'"; return 1 ;;
  esac
  export WINEPREFIX="$dir/prefix" WINEARCH=$arch WINEDEBUG=-all
  # No Mono or Gecko installers: nothing is downloaded, nothing asks.
  export WINEDLLOVERRIDES='mscoree,mshtml='
  rm -rf "$WINEPREFIX"
  mkdir -p "$dir"
  "$win_wine" wineboot --init >/dev/null 2>&1 || { win_log "wineboot failed in $WINEPREFIX"; return 1; }
  wineserver --wait
  local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' face
  for face in Arial Tahoma 'Tahoma Bold' 'Microsoft Sans Serif' 'MS Shell Dlg' 'MS Shell Dlg 2'; do
    "$win_wine" reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
  done
  "$win_wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" data
  for data in /usr/share/wine/fonts /usr/share/wine/wine/fonts; do
    [ -d "$data" ] && cp -n "$data"/*.ttf "$fonts"/ 2>/dev/null || true
  done
  wineserver --wait
}

# The Windows form of a path of this machine.
win_path() { "$win_wine" winepath -w "$1" 2>/dev/null; }

# Ends the wine server of the prefix (and so every program still running in
# it); the next win_prefix makes a new one.
win_prefix_end() {
  if [ -n "$win_gui_pid" ] && kill -0 "$win_gui_pid" 2>/dev/null; then kill "$win_gui_pid" 2>/dev/null || true; fi
  win_gui_pid=
  [ -n "${WINEPREFIX:-}" ] && wineserver --kill >/dev/null 2>&1 || true
}

# Starts Xvfb on a free display number and sets DISPLAY; one display serves
# every later call.
win_display() {
  local dir=$1 i
  [ -n "$win_xvfb_pid" ] && return 0
  rm -f "$dir/display"
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  win_xvfb_pid=$!
  for i in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || { win_log "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$dir/display")"
}

# Waits up to SECONDS for a window whose name matches the pattern; prints its id.
win_wait_window() {
  local pattern=$1 seconds=$2 i id
  for i in $(seq $((seconds * 5))); do
    id=$(xdotool search --name "$pattern" 2>/dev/null | head -n1)
    [ -n "$id" ] && { printf '%s\n' "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# Waits up to SECONDS until no window's name matches the pattern.
win_wait_gone() {
  local pattern=$1 seconds=$2 i
  for i in $(seq $((seconds * 5))); do
    xdotool search --name "$pattern" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# Starts corvane.exe in the folder FOLDER (where its dialogs open) and waits
# for its main window, whose id it leaves in win_gui_id. (Not to be called in
# $(...): the process id must stay here.)
win_gui_start() {
  local exe=$1 log=$2 folder=${3:-.}
  exe=$(realpath "$exe")
  # Wine's loader says in the log why a program cannot start (a DLL refused).
  (cd "$folder" && WINEDEBUG=-all,err+module exec "$win_wine" "$exe") >"$log" 2>&1 &
  win_gui_pid=$!
  local i
  for i in $(seq 60); do
    win_gui_id=$(win_wait_window '^Corvane\(etabs to Ansys\) from Tellbrook' 2) && break
    if ! kill -0 "$win_gui_pid" 2>/dev/null; then
      win_log "corvane.exe ended before its window showed:"
      tail -n 5 "$log"
      win_gui_pid=
      return 1
    fi
  done
  [ -n "$win_gui_id" ] || return 1
  sleep 1  # let it finish showing before the first click
}

# Clicks at X Y inside the client area of window ID.
win_click_client() {
  local id=$1 x=$2 y=$3 X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # Wine draws the frame itself: equal borders left, right and bottom, the
  # caption on top.
  local border=$(((WIDTH - WIN_CLIENT_WIDTH) / 2))
  local top=$((HEIGHT - WIN_CLIENT_HEIGHT - border))
  xdotool mousemove $((X + border + x)) $((Y + top + y)) click 1
}

# Clicks a button (client X Y of window ID) until the dialog named PATTERN
# shows: a click that comes while the window is still settling can be lost.
win_click_for_dialog() {
  local id=$1 x=$2 y=$3 pattern=$4 try
  for try in 1 2 3 4; do
    win_click_client "$id" "$x" "$y"
    win_wait_window "$pattern" 15 >/dev/null && return 0
  done
  win_log "no dialog '$pattern'"
  return 1
}

# Answers an open or save dialog (window name PATTERN) with a file name.
win_answer_dialog() {
  local pattern=$1 name=$2
  win_wait_window "$pattern" 60 >/dev/null || { win_log "no dialog '$pattern'"; return 1; }
  sleep 0.5
  xdotool key ctrl+a  # the dialog offers the last name again
  win_type "$name"
  xdotool key Return
}

# Types text into the focused window. Keep it to ASCII: a character beyond
# it needs a key that xdotool maps for the moment, and Wine does not always
# see the new mapping in time.
win_type() {
  xdotool type --delay 15 "$1"
}

# Import: Button1, then the open dialog with NAME (a Windows path).
win_gui_import() {
  local id=$1 name=$2
  win_click_for_dialog "$id" "${WIN_BUTTON1[@]}" '^Open$' || return 1
  win_answer_dialog '^Open$' "$name" || return 1
  win_wait_gone '^Open$' 60
}

# Export: Button2, then the save dialog with NAME.
win_gui_export() {
  local id=$1 name=$2
  win_click_for_dialog "$id" "${WIN_BUTTON2[@]}" '^Save As$' || return 1
  win_answer_dialog '^Save As$' "$name"
}

# Asks the program to close (WM_CLOSE, as the close box does) and waits.
win_gui_close() {
  [ -n "$win_gui_pid" ] || { win_log "corvane.exe was not started here"; return 1; }
  "$win_wine" taskkill /im corvane.exe >/dev/null 2>&1 || true
  local i
  for i in $(seq 150); do
    kill -0 "$win_gui_pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$win_gui_pid" 2>/dev/null; then
    win_log "corvane.exe did not close"
    return 1
  fi
  wait "$win_gui_pid"
  local status=$?
  win_gui_pid=
  return $status
}

# Chooses the window's language in the prefix's registry, as its list does:
# zh or en.
win_language() {
  "$win_wine" reg add 'HKCU\Software\Corvane\Corvane' /v language /d "$1" /f >/dev/null 2>&1
}

win_cleanup() {
  win_prefix_end
  if [ -n "$win_xvfb_pid" ]; then kill "$win_xvfb_pid" 2>/dev/null || true; wait "$win_xvfb_pid" 2>/dev/null || true; fi
  win_xvfb_pid=
}
