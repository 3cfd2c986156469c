#!/usr/bin/env bash
# Fuzzes the e2k import and export (fuzz/e2k_fuzzer.cpp) for SECONDS seconds.
#
# Builds the fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, replays the kept findings
# (fuzz/regressions/) and the seeds (fuzz/corpus/), then fuzzes a working
# corpus (build-fuzz/corpus/, kept between runs) seeded from fuzz/corpus/.
# Any finding -- a crash, a sanitizer report, a leak, an input that runs
# longer than 25 s or needs more than 2 GiB -- is saved in build-fuzz/findings/
# and makes the script fail; copy it to fuzz/regressions/ once it is fixed.
#
# Usage: scripts/fuzz.sh SECONDS [WORKERS]
#   WORKERS  fuzzing processes side by side (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:?usage: scripts/fuzz.sh SECONDS [WORKERS]}
workers=${2:-1}
build=$root/build-fuzz

flags="-O2 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"
flags+=" -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCORVANE_TESTS=OFF -DCORVANE_GUI=OFF >/dev/null
cmake --build "$build" -j2 --target corvane_e2k_fuzzer
fuzzer=$build/corvane_e2k_fuzzer

mkdir -p "$build/corpus" "$build/findings"
rm -f "$build"/findings/*
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
options=(
  -timeout=25 -rss_limit_mb=2048 -max_len=8192
  -dict="$root/fuzz/e2k.dict"
  -artifact_prefix="$build/findings/"
)

status=0
echo "== replaying fuzz/regressions and fuzz/corpus"
"$fuzzer" "${options[@]}" -runs=0 "$root/fuzz/regressions" "$root/fuzz/corpus" \
  >"$build/replay.log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  echo "== fuzzing for $seconds s with $workers worker(s)"
  parallel=()
  [ "$workers" -gt 1 ] && parallel=(-fork="$workers")
  (cd "$build" && "$fuzzer" "${options[@]}" "${parallel[@]}" -max_total_time="$seconds" \
    -print_final_stats=1 "$build/corpus" "$root/fuzz/corpus") >"$build/fuzz.log" 2>&1 || status=$?
  grep -E '^#[0-9]+|^stat::' "$build/fuzz.log" | grep -v -E 'NEW|REDUCE|pulse' | tail -n 8 || true
else
  tail -n 60 "$build/replay.log"
fi

findings=$(find "$build/findings" -type f \
  \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  [ -f "$build/fuzz.log" ] && grep -E -A40 'ERROR|runtime error|==[0-9]+==' "$build/fuzz.log" | head -n 80
  echo "fuzzing failed (exit status $status); findings:"
  echo "${findings:-  (none saved; see $build/fuzz.log)}"
  exit 1
fi
echo "fuzzing clean"
