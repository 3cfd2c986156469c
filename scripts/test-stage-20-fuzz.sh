#!/usr/bin/env bash
# A short fuzz run of the e2k import and export (scripts/fuzz.sh), then of the
# steel-section catalogue: fails on
# any crash, sanitizer report, leak, hang or memory blow-up.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/fuzz.sh 75
# The steel-section catalogue's own target, in the same build, briefly.
cmake --build build-fuzz -j2 --target corvane_catalogue_fuzzer >/dev/null
mkdir -p build-fuzz/catalogue-findings
if build-fuzz/corvane_catalogue_fuzzer -max_total_time=15 -timeout=10 -rss_limit_mb=1024 \
     -artifact_prefix=build-fuzz/catalogue-findings/ >build-fuzz/catalogue.log 2>&1; then
  echo "catalogue fuzzing clean"
else
  tail -n 40 build-fuzz/catalogue.log
  echo "catalogue fuzzing failed"
  exit 1
fi
