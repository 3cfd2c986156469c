#!/usr/bin/env bash
# Runs every test: the unit and golden tests of build/, then each extra stage
# (scripts/test-stage-*.sh, in name order). Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
ctest --test-dir build --output-on-failure
for stage in scripts/test-stage-*.sh; do
  [ -f "$stage" ] || continue
  echo "== $stage"
  bash "$stage"
done
