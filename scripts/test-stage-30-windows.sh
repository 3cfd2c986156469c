#!/usr/bin/env bash
# The 32-bit Windows programs: builds corvane.exe and corvane-convert.exe with
# the windows-x86 preset (build-win/) and runs them under Wine.
#  1. corvane-convert.exe converts every model in examples/ and a generated
#     tower: the stream and the log must equal build/corvane-convert's byte
#     for byte. Also non-ASCII file names, and the refusals.
#  2. The arithmetic probe prints the same bytes as the Linux build's, and
#     the converter's unit tests pass under Wine.
#  3. The window starts on a virtual display with its caption, imports an
#     example and exports it through the real dialogs (the stream equals the
#     Linux one), asks before overwriting, and closes.
#  4. The dist target packs both programs (and the user guide).
# Needs the Linux build in build/ (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/windows-session.sh
# The Linux build to compare with (the one scripts/setup.sh makes).
linux=${CORVANE_LINUX_BUILD:-build}

for tool in i686-w64-mingw32-g++ wine wineboot Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
done
[ -x "$linux/corvane-convert" ] || { echo "missing $linux/corvane-convert: run scripts/setup.sh"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
elapsed() { echo "   ($((SECONDS - $1)) s)"; }

start=$SECONDS
echo "-- build (cmake --preset windows-x86)"
nice -n 10 cmake --preset windows-x86 >/dev/null
nice -n 10 cmake --build --preset windows-x86 -j2 >build-win/build.log 2>&1 || { tail -40 build-win/build.log; exit 1; }
nice -n 10 cmake --build --preset windows-x86 --target dist >>build-win/build.log 2>&1 || { tail -20 build-win/build.log; exit 1; }
elapsed $start

run="$root/build-win/stage"
rm -rf "$run"
mkdir -p "$run/linux" "$run/windows"
trap 'win_cleanup' EXIT

start=$SECONDS
echo "-- fresh Wine prefix"
win_prefix "$run"
elapsed $start

# Windows form of a path of this machine.
winpath() { winepath -w "$1" 2>/dev/null; }

# Converts MODEL on both sides into NAME.ans and NAME.log and compares.
compare_model() {
  local model=$1 name=$2 status_linux=0 status_windows=0
  # An older file in the way: a conversion replaces it, a failed one keeps it.
  printf 'older\r\n' >"$run/linux/$name.ans"
  printf 'older\r\n' >"$run/windows/$name.ans"
  "$linux"/corvane-convert "$model" "$run/linux/$name.ans" >"$run/linux/$name.log" 2>"$run/linux/$name.err" || status_linux=$?
  wine build-win/corvane-convert.exe "$(winpath "$model")" "$(winpath "$run/windows/$name.ans")" \
    >"$run/windows/$name.log" 2>"$run/windows/$name.err" || status_windows=$?
  local streams=0
  [ -f "$run/linux/$name.ans" ] && streams=$((streams + 1))
  [ -f "$run/windows/$name.ans" ] && streams=$((streams + 2))
  if [ "$status_linux" != "$status_windows" ]; then
    fail "$name: exit status $status_windows on Windows, $status_linux on Linux"
  elif ! cmp -s "$run/linux/$name.log" "$run/windows/$name.log"; then
    fail "$name: the logs differ"; diff "$run/linux/$name.log" "$run/windows/$name.log" | head -5 || true
  elif [ "$streams" = 1 ] || [ "$streams" = 2 ]; then
    fail "$name: a stream on one side only"
  elif [ "$streams" = 3 ] && ! cmp -s "$run/linux/$name.ans" "$run/windows/$name.ans"; then
    fail "$name: the streams differ"; diff "$run/linux/$name.ans" "$run/windows/$name.ans" | head -5 || true
  elif [ "$status_linux" = 0 ] && [ "$(head -c 5 "$run/windows/$name.ans")" = older ]; then
    fail "$name: the older file was not replaced"
  elif [ "$status_linux" != 0 ] && [ "$(head -c 5 "$run/windows/$name.ans")" != older ]; then
    fail "$name: a failed conversion changed the older file"
  elif [ "$status_linux" != 0 ]; then
    pass "$name: log equal, exit status $status_linux, the older file kept"
  else
    pass "$name: stream ($(wc -c <"$run/linux/$name.ans") bytes) and log equal"
  fi
}

start=$SECONDS
echo "-- corvane-convert.exe against build/corvane-convert"
models=(examples/*.e2k)
[ -e "${models[0]}" ] || { echo "no models in examples/"; exit 1; }
for model in "${models[@]}"; do
  compare_model "$model" "$(basename "$model" .e2k)"
done
if [ -x "$linux/corvane-tower" ]; then
  "$linux"/corvane-tower 12x6x6 "$run/tower.e2k" --quirks >/dev/null
  compare_model "$run/tower.e2k" tower
fi
# File names in Chinese and with accents, in a folder with a blank.
mkdir -p "$run/模型 文件"
cp "${models[0]}" "$run/模型 文件/楼 é.e2k"
compare_model "$run/模型 文件/楼 é.e2k" "结果 ü"
# A file that is not there, and the output that is the input.
compare_model "$run/no such file.e2k" missing
status=0
wine build-win/corvane-convert.exe "$(winpath "${models[0]}")" "$(winpath "${models[0]}")" \
  >/dev/null 2>"$run/windows/same.err" || status=$?
if [ "$status" = 1 ] && grep -q 'is the input file' "$run/windows/same.err"; then
  pass "output that is the input refused"
else
  fail "output that is the input: status $status"
fi
elapsed $start

start=$SECONDS
echo "-- arithmetic probe"
if [ -x "$linux/corvane-arithmetic-probe" ]; then
  "$linux"/corvane-arithmetic-probe 50000 >"$run/linux/probe.txt"
  wine build-win/corvane-arithmetic-probe.exe 50000 >"$run/windows/probe.txt"
  if cmp -s "$run/linux/probe.txt" "$run/windows/probe.txt"; then
    pass "probe: $(wc -l <"$run/linux/probe.txt") lines equal"
  else
    fail "probe output differs"; diff "$run/linux/probe.txt" "$run/windows/probe.txt" | head -6 || true
  fi
  head -n1 "$run/windows/probe.txt" | grep -qx 'extended 1' || fail "no 64-bit significand on Windows"
else
  echo "   ($linux/corvane-arithmetic-probe missing: skipped)"
fi
elapsed $start

start=$SECONDS
echo "-- the unit tests under Wine (cmake --preset windows-x86-tests)"
# GoogleTest from Debian's sources, built for Windows with the posix thread
# model; then the converter's own test program.
gtest_src=/usr/src/googletest
if [ -f "$gtest_src/CMakeLists.txt" ]; then
  gtest_build=build-win-tests/googletest
  {
    nice -n 10 cmake -S "$gtest_src" -B "$gtest_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCORVANE_MINGW_THREADS=posix \
      -DCMAKE_INSTALL_PREFIX="$root/build-win-tests/googletest-install" &&
      nice -n 10 cmake --build "$gtest_build" -j2 && cmake --install "$gtest_build" &&
      nice -n 10 cmake --preset windows-x86-tests &&
      nice -n 10 cmake --build --preset windows-x86-tests
  } >"$run/unit-build.log" 2>&1 || { tail -30 "$run/unit-build.log"; exit 1; }
  # Two tests expect Linux's own answers: the system's reason when a folder
  # in the path is a file (Windows says the path is not found), and a list
  # size that a 64-bit process refuses before it allocates (a 32-bit one
  # runs out of memory first, which the programs report the same way).
  linux_only='BadInputs.OutputsThatCannotBeWritten:Limits.AFileOfTooManyLinesIsRefusedBeforeTheListIsMade'
  if (cd build-win-tests/corvane && wine ./corvane_tests.exe --gtest_filter="-$linux_only") >"$run/unit.log" 2>&1; then
    pass "unit tests: $(grep -E '^\[  PASSED  \]' "$run/unit.log" | sed 's/\[  PASSED  \] //')"
  else
    fail "unit tests under Wine"; grep -E '^\[  FAILED  \]' "$run/unit.log" | head -20 || true
  fi
else
  echo "   (no GoogleTest sources in $gtest_src: skipped)"
fi
elapsed $start

start=$SECONDS
echo "-- the window"
# It starts in a folder with a Chinese name, where its dialogs open: the
# names typed there are plain, the full names the dialogs return are not.
folder="$run/窗口 目录"
mkdir -p "$folder"
cp "${models[0]}" "$folder/model.e2k"
"$linux"/corvane-convert "$folder/model.e2k" "$run/linux/window.ans" >/dev/null
win_display "$run"
if ! win_gui_start build-win/corvane.exe "$run/windows/window.log" "$folder"; then
  fail "no window with the caption appeared"
else
  id=$win_gui_id
  name=$(xdotool getwindowname "$id")
  if [ "$name" = "$WIN_CAPTION" ]; then pass "window caption: $name"; else fail "caption is '$name'"; fi
  # A file that cannot be opened: the error box titled "Corvane".
  win_gui_import "$id" 'no such model.e2k' || true
  if win_wait_window '^Corvane$' 30 >/dev/null; then
    xdotool key Return
    if win_wait_gone '^Corvane$' 30; then pass "window: error box titled Corvane"; else fail "window: error box stays"; fi
  else
    fail "window: no error box for a file that cannot be opened"
  fi
  # Import and export through the real dialogs.
  out="$folder/result.ans"
  if win_gui_import "$id" model.e2k && win_gui_export "$id" result.ans; then
    for i in $(seq 100); do [ -s "$out" ] && break; sleep 0.2; done
    sleep 0.5
    if cmp -s "$out" "$run/linux/window.ans"; then pass "window: import and export give the Linux stream"
    else fail "window: exported stream differs or is missing"; fi
    # Saving again over the same name asks first; "No" and a cancel keep it.
    touch -d '2001-01-01' "$out"
    win_gui_export "$id" result.ans
    if win_wait_window '^(Error|Confirm Save As)$' 30 >/dev/null; then
      xdotool key n
      win_wait_gone '^(Error|Confirm Save As)$' 30 || true
      sleep 0.5
      xdotool key Escape
      if win_wait_gone '^Save As$' 30 && [ "$(stat -c %Y "$out")" = "$(date -d 2001-01-01 +%s)" ]; then
        pass "window: asks before overwriting; a no keeps the file"
      else
        fail "window: the file changed or the dialog stayed after a no"
      fi
    else
      fail "window: no question before overwriting"
    fi
  else
    fail "window: the dialogs did not answer"
  fi
  if win_gui_close; then pass "window closed"; else fail "window did not close cleanly"; fi
fi
elapsed $start

echo "-- dist"
zip=$(ls build-win/corvane-*-windows-x86.zip 2>/dev/null | head -n1)
if [ -n "$zip" ] && listing=$(cmake -E tar tf "$zip") &&
   grep -q '/corvane.exe$' <<<"$listing" && grep -q '/corvane-convert.exe$' <<<"$listing"; then
  pass "$(basename "$zip"): $(grep -c -v '/$' <<<"$listing") files"
else
  fail "dist zip missing or incomplete"
fi

win_cleanup
if [ "$failures" -ne 0 ]; then
  echo "windows stage: $failures failed"
  exit 1
fi
echo "windows stage: all passed"
