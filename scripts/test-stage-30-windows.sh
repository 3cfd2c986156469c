#!/usr/bin/env bash
# The Windows programs, for 64-bit Windows (preset windows-x64, build-win64/)
# and 32-bit Windows (windows-x86, build-win/). Both are built and packed;
# then each is run under Wine, the 64-bit programs with Wine's 64-bit loader
# on every machine, the 32-bit ones where this machine can execute 32-bit
# programs at all (Wine's 32-bit loader starts; some kernels refuse any
# 32-bit program). For each that runs:
#  1. corvane-convert.exe converts every model in examples/ and a generated
#     tower: the stream and the log must equal build/corvane-convert's byte
#     for byte. Also non-ASCII file names, and the refusals.
#  2. The arithmetic probe prints the same bytes as the Linux build's, and
#     the converter's unit tests pass as a Windows program.
#  3. The window starts on a virtual display with its caption, imports an
#     example and exports it through the real dialogs (the stream equals the
#     Linux one), the save dialog offering the example's folder and name with
#     .ans and adding .ans to a name typed without it, shows the error box
#     for a file that cannot be opened and for a user guide that is not
#     there, asks before overwriting, and closes.
#  4. The window's texts in each language chosen in its settings
#     (corvane-window-texts.exe prints them): the Chinese captions byte for
#     byte, the English ones without a Chinese character but the language
#     list's own "中文"; the window starts with the English caption, and
#     corvane-convert.exe --lang en logs the same English as Linux's.
# Needs the Linux build in build/ (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/windows-session.sh
# The Linux build to compare with (the one scripts/setup.sh makes).
linux=${CORVANE_LINUX_BUILD:-build}

for tool in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ wineserver Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
done
for loader in "$WIN_WINE64" "$WIN_WINE32"; do
  [ -f "$loader" ] || { echo "missing $loader: run scripts/install-deps.sh"; exit 1; }
done
[ -x "$linux/corvane-convert" ] || { echo "missing $linux/corvane-convert: run scripts/setup.sh"; exit 1; }
models=(examples/*.e2k)
[ -e "${models[0]}" ] || { echo "no models in examples/"; exit 1; }

failures=0
passes=0
target=
fail() { echo "FAIL: $target: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $target: $*"; passes=$((passes + 1)); }
elapsed() { echo "   ($((SECONDS - $1)) s)"; }

# The settings of target x64 or x86: its presets and build folders, its
# compilers' toolchain file, the kind of Wine prefix and loader that run its
# programs, the machine its programs are for (as the PE header names it), and
# the unit tests that expect Linux's own answers there (see run_unit_tests).
select_target() {
  target=$1
  case $target in
    x64)
      preset=windows-x64 build=build-win64 tests=build-win64-tests
      toolchain=cmake/mingw-x86_64.cmake triplet=x86_64-w64-mingw32
      winearch=win64 machine=8664 machine_name='x86-64 (PE32+)'
      linux_only='BadInputs.OutputsThatCannotBeWritten'
      ;;
    x86)
      preset=windows-x86 build=build-win tests=build-win-tests
      toolchain=cmake/mingw-i686.cmake triplet=i686-w64-mingw32
      winearch=win32 machine=014c machine_name='i386 (PE32)'
      linux_only='BadInputs.OutputsThatCannotBeWritten:Limits.AFileOfTooManyLinesIsRefusedBeforeTheListIsMade'
      ;;
  esac
  run="$root/$build/stage"
}

# The machine field of a Windows program's PE header, as four hex digits.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  [ "$(od -An -tx1 -j"$header" -N4 "$1" | tr -d ' ')" = 50450000 ] || return 1
  od -An -tx1 -j$((header + 4)) -N2 "$1" | awk '{print $2 $1}'
}

# Builds the programs and the zip of the selected target and checks what
# they are: programs for its machine, needing no DLL but the system's, and
# both in the zip.
build_target() {
  local start=$SECONDS exe imports zip listing
  echo "-- $target: build (cmake --preset $preset)"
  mkdir -p "$build"
  nice -n 10 cmake --preset "$preset" >"$build/configure.log" 2>&1 || { tail -20 "$build/configure.log"; exit 1; }
  nice -n 10 cmake --build --preset "$preset" -j2 >"$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }
  nice -n 10 cmake --build --preset "$preset" --target dist >>"$build/build.log" 2>&1 || { tail -20 "$build/build.log"; exit 1; }
  for exe in corvane.exe corvane-convert.exe; do
    # The DLLs it imports: the system's, not MinGW's runtime (lib*.dll).
    imports=$("$triplet-objdump" -p "$build/$exe" | sed -n 's/^\s*DLL Name: //p') || imports='(unreadable)'
    if [ "$(pe_machine "$build/$exe")" != "$machine" ]; then
      fail "$exe is not a program for $machine_name"
    elif [ -z "$imports" ] || grep -qi -e '^lib' -e unreadable <<<"$imports"; then
      fail "$exe imports: $(echo $imports)"
    else
      pass "$exe: $machine_name, no DLL beside it"
    fi
  done
  zip=$(ls "$build"/corvane-*-windows-"$target".zip 2>/dev/null | head -n1)
  if [ -n "$zip" ] && listing=$(cmake -E tar tf "$zip") &&
     grep -q '/corvane.exe$' <<<"$listing" && grep -q '/corvane-convert.exe$' <<<"$listing"; then
    pass "$(basename "$zip"): $(grep -c -v '/$' <<<"$listing") files"
  else
    fail "dist zip missing or incomplete"
  fi
  elapsed $start
}

# Converts MODEL on both sides into NAME.ans and NAME.log and compares: the
# logs are the same but for their last line, which names the file written
# as each side spelt it.
compare_model() {
  local model=$1 name=$2 status_linux=0 status_windows=0
  # An older file in the way: a conversion replaces it, a failed one keeps it.
  printf 'older\r\n' >"$run/linux/$name.ans"
  printf 'older\r\n' >"$run/windows/$name.ans"
  "$linux"/corvane-convert "$model" "$run/linux/$name.ans" >"$run/linux/$name.log" 2>"$run/linux/$name.err" || status_linux=$?
  "$win_wine" "$build/corvane-convert.exe" "$(win_path "$model")" "$(win_path "$run/windows/$name.ans")" \
    >"$run/windows/$name.log" 2>"$run/windows/$name.err" || status_windows=$?
  local streams=0
  [ -f "$run/linux/$name.ans" ] && streams=$((streams + 1))
  [ -f "$run/windows/$name.ans" ] && streams=$((streams + 2))
  if [ "$status_linux" != "$status_windows" ]; then
    fail "$name: exit status $status_windows on Windows, $status_linux on Linux"
  elif ! cmp -s <(grep -v '^输出文件: ' "$run/linux/$name.log") <(grep -v '^输出文件: ' "$run/windows/$name.log"); then
    fail "$name: the logs differ"; diff "$run/linux/$name.log" "$run/windows/$name.log" | head -5 || true
  elif [ "$status_linux" = 0 ] &&
       [ "$(tail -n1 "$run/windows/$name.log")" != "输出文件: $(win_path "$run/windows/$name.ans")" ]; then
    fail "$name: the log does not end with the file written: $(tail -n1 "$run/windows/$name.log")"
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

run_converter() {
  local start=$SECONDS model status=0
  echo "-- $target: corvane-convert.exe against $linux/corvane-convert"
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
  "$win_wine" "$build/corvane-convert.exe" "$(win_path "${models[0]}")" "$(win_path "${models[0]}")" \
    >/dev/null 2>"$run/windows/same.err" || status=$?
  if [ "$status" = 1 ] && grep -q 'is the input file' "$run/windows/same.err"; then
    pass "output that is the input refused"
  else
    fail "output that is the input: status $status"
  fi
  elapsed $start
}

run_probe() {
  local start=$SECONDS
  echo "-- $target: arithmetic probe"
  if [ -x "$linux/corvane-arithmetic-probe" ]; then
    "$linux"/corvane-arithmetic-probe 50000 >"$run/linux/probe.txt"
    "$win_wine" "$build/corvane-arithmetic-probe.exe" 50000 >"$run/windows/probe.txt" || true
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
}

run_unit_tests() {
  local start=$SECONDS gtest_src=/usr/src/googletest
  echo "-- $target: the unit tests as a Windows program (cmake --preset $preset-tests)"
  # GoogleTest from Debian's sources, built for Windows with the posix thread
  # model; then the converter's own test program.
  if [ ! -f "$gtest_src/CMakeLists.txt" ]; then
    echo "   (no GoogleTest sources in $gtest_src: skipped)"
    return 0
  fi
  {
    nice -n 10 cmake -S "$gtest_src" -B "$tests/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/$toolchain" -DCORVANE_MINGW_THREADS=posix \
      -DCMAKE_INSTALL_PREFIX="$root/$tests/googletest-install" &&
      nice -n 10 cmake --build "$tests/googletest" -j2 && cmake --install "$tests/googletest" &&
      nice -n 10 cmake --preset "$preset-tests" &&
      nice -n 10 cmake --build --preset "$preset-tests"
  } >"$run/unit-build.log" 2>&1 || { tail -30 "$run/unit-build.log"; exit 1; }
  # The tests that expect Linux's own answers are left out: the system's
  # reason when a folder in the path is a file (Windows says the path is not
  # found), and on 32-bit Windows a list size that a 64-bit process refuses
  # before it allocates (a 32-bit one runs out of memory first, which the
  # programs report the same way).
  if (cd "$tests/corvane" && "$win_wine" ./corvane_tests.exe --gtest_filter="-$linux_only") >"$run/unit.log" 2>&1; then
    pass "unit tests: $(grep -E '^\[  PASSED  \]' "$run/unit.log" | sed 's/\[  PASSED  \] //')"
  else
    fail "unit tests under Wine"; grep -E '^\[  FAILED  \]' "$run/unit.log" | head -20 || true
  fi
  elapsed $start
}

# Waits for the file and for its writing to end; true when it equals the
# Linux stream of the window's example.
window_stream_is_linux() {
  local i
  for i in $(seq 100); do [ -s "$1" ] && break; sleep 0.2; done
  sleep 0.5
  cmp -s "$1" "$run/linux/window.ans"
}

run_window() {
  local start=$SECONDS folder="$run/窗口 目录" id name out i
  echo "-- $target: the window"
  # It starts in a folder with a Chinese name, where its dialogs open: the
  # names typed there are plain, the full names the dialogs return are not.
  # The example lies in a folder below, where the save dialog opens once it
  # is imported.
  mkdir -p "$folder/models"
  cp "${models[0]}" "$folder/models/model.e2k"
  "$linux"/corvane-convert "$folder/models/model.e2k" "$run/linux/window.ans" >/dev/null
  win_display "$run"
  win_language zh
  if ! win_gui_start "$build/corvane.exe" "$run/windows/window.log" "$folder"; then
    fail "no window with the caption appeared"
    elapsed $start
    return 0
  fi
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
  # The banner: no user guide beside the program in the build folder, so
  # the error box says so.
  win_click_client "$id" 260 32
  if win_wait_window '^Corvane$' 30 >/dev/null; then
    xdotool key Return
    if win_wait_gone '^Corvane$' 30; then pass "window: the banner says when the guide cannot be shown"
    else fail "window: the guide's error box stays"; fi
  else
    fail "window: no error box for a user guide that is not there"
  fi
  # Import, then export twice through the real dialogs: the name offered
  # (Enter takes it), then a name typed without an extension.
  out="$folder/models/result.ans"
  if win_gui_import "$id" 'models\model.e2k' && win_gui_export "$id" ''; then
    if window_stream_is_linux "$folder/models/model.ans"; then
      pass "window: the save dialog offers the example's folder and name with .ans; the stream is Linux's"
    else
      fail "window: no models/model.ans equal to the Linux stream"; ls "$folder" "$folder/models" || true
    fi
  else
    fail "window: the dialogs did not answer"
  fi
  if win_gui_export "$id" result; then
    if window_stream_is_linux "$out"; then pass "window: a name typed without an extension gets .ans"
    else fail "window: no models/result.ans equal to the Linux stream"; ls "$folder/models" || true; fi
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
  elapsed $start
}

# The window's texts, one per line, as the settings choose its language.
window_texts() {
  win_language "$1"
  "$win_wine" "$build/corvane-window-texts.exe" 2>/dev/null | tr -d '\r'
}

# The window in Chinese and in English: its texts, its caption on screen
# and the command line's English log.
run_languages() {
  local start=$SECONDS texts caption missing id name
  echo "-- $target: the window's languages"
  texts=$(window_texts zh) || true
  missing=
  for caption in "$WIN_CAPTION" '读取Etabs模型(e2k)' '输出ANSYS模型(ans)' '查看模型 (3D)' \
      '新单元 BEAM188/SHELL181' '输出信息简报' '注意：任何单位的E2K都会换算为KN,M' '作者' '中文' 'English'; do
    grep -qxF -- "$caption" <<<"$texts" || missing+=" '$caption'"
  done
  if [ -z "$missing" ]; then pass "Chinese window texts byte for byte"; else fail "Chinese texts missing:$missing"; fi
  texts=$(window_texts en) || true
  missing=
  for caption in "$WIN_CAPTION_EN" 'Import ETABS model (e2k)' 'Export ANSYS model (ans)' 'View model (3D)' \
      'New elements BEAM188/SHELL181' 'Log' 'Note: an E2K file in any units becomes KN,M' 'Author'; do
    grep -qxF -- "$caption" <<<"$texts" || missing+=" '$caption'"
  done
  local chinese
  chinese=$(grep -vxF '中文' <<<"$texts" | grep -P '[\x{2E80}-\x{9FFF}\x{F900}-\x{FAFF}\x{FF00}-\x{FFEF}]' || true)
  if [ -z "$missing" ] && [ -z "$chinese" ]; then pass "English window texts, no Chinese character"
  else fail "English texts missing:$missing; Chinese left: $chinese"; fi
  # The program itself starts in the chosen language (still English here).
  if win_gui_start "$build/corvane.exe" "$run/windows/window-en.log" "$run"; then
    id=$win_gui_id
    name=$(xdotool getwindowname "$id")
    if [ "$name" = "$WIN_CAPTION_EN" ]; then pass "English window caption: $name"; else fail "English caption is '$name'"; fi
    win_gui_close || fail "the English window did not close cleanly"
  else
    fail "no English window appeared"
  fi
  win_language zh
  # The command line's English log equals Linux's, but for the file written
  # named last, each side in its own spelling.
  "$linux"/corvane-convert --lang en "${models[0]}" "$run/linux/en.ans" >"$run/linux/en.log" 2>&1 || true
  "$win_wine" "$build/corvane-convert.exe" --lang en "$(win_path "${models[0]}")" "$(win_path "$run/windows/en.ans")" \
    >"$run/windows/en.log" 2>&1 || true
  if cmp -s <(grep -v '^Output file: ' "$run/linux/en.log") <(grep -v '^Output file: ' "$run/windows/en.log") &&
     cmp -s "$run/linux/en.ans" "$run/windows/en.ans" &&
     [ "$(tail -n1 "$run/windows/en.log")" = "Output file: $(win_path "$run/windows/en.ans")" ] &&
     head -n1 "$run/windows/en.log" | grep -qx 'Importing the ETABS model'; then
    pass "corvane-convert.exe --lang en: the log and the stream equal Linux's"
  else
    fail "corvane-convert.exe --lang en differs from Linux"
  fi
  elapsed $start
}

# Runs the selected target's programs in a fresh prefix of their own.
run_target() {
  local start=$SECONDS
  rm -rf "$run"
  mkdir -p "$run/linux" "$run/windows"
  echo "-- $target: fresh Wine prefix ($winearch)"
  if ! win_prefix "$run" "$winearch"; then
    fail "no Wine prefix"
    return 0
  fi
  elapsed $start
  run_converter
  run_probe
  run_unit_tests
  run_window
  run_languages
  win_prefix_end
}

# Whether this machine executes 32-bit programs, told by Wine's 32-bit
# loader printing its version: "yes"; "no" where the kernel cannot start a
# 32-bit program at all (the shell's status 126, "Exec format error"); or,
# for any other failure, what went wrong, a fault of this machine's set-up.
probe_32bit() {
  local output status=0
  output=$("$WIN_WINE32" --version 2>&1) || status=$?
  output=${output%%$'\n'*}
  case $status in
    0) echo yes ;;
    126) echo no ;;
    *) echo "Wine's 32-bit loader failed with status $status: $output" ;;
  esac
}

stage_start=$SECONDS
trap 'win_cleanup' EXIT
for arch in x64 x86; do
  select_target "$arch"
  build_target
done

select_target x64
run_target

select_target x86
runs_32bit=$(probe_32bit)
case $runs_32bit in
  yes) run_target ;;
  no) echo "32-bit Windows programs built but not run: this machine cannot execute 32-bit programs" ;;
  *) fail "$runs_32bit" ;;
esac

win_cleanup
if [ "$passes" -eq 0 ]; then
  echo "windows stage: nothing was checked"
  exit 1
fi
if [ "$failures" -ne 0 ]; then
  echo "windows stage: $failures failed, $passes passed"
  exit 1
fi
echo "windows stage: all $passes passed ($((SECONDS - stage_start)) s)"
