#!/usr/bin/env bash
# Line coverage of the core (text/, model/, reader/, writer/) reached by the
# fuzz corpus: builds the fuzz target with clang's source-based coverage in
# build-fuzz/coverage/, runs every input of the working corpus
# (build-fuzz/corpus/, grown by scripts/fuzz.sh), the seeds and the kept
# findings once, and prints llvm-cov's report.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz/coverage
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link -fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" \
  -DCORVANE_TESTS=OFF -DCORVANE_GUI=OFF >/dev/null
cmake --build "$build" -j2 --target corvane_e2k_fuzzer >/dev/null
rm -rf "$build/profiles"
mkdir -p "$build/profiles" "$root/build-fuzz/corpus"
inputs=$(find "$root/build-fuzz/corpus" "$root/fuzz/corpus" "$root/fuzz/regressions" -type f | wc -l)
LLVM_PROFILE_FILE="$build/profiles/%p.profraw" "$build/corvane_e2k_fuzzer" -runs=0 \
  "$root/build-fuzz/corpus" "$root/fuzz/corpus" "$root/fuzz/regressions" >"$build/run.log" 2>&1
llvm-profdata merge -sparse "$build"/profiles/*.profraw -o "$build/corpus.profdata"
echo "inputs run: $inputs"
llvm-cov report "$build/corvane_e2k_fuzzer" -instr-profile="$build/corpus.profdata" \
  "$root/text" "$root/model" "$root/reader" "$root/writer"
