#!/usr/bin/env bash
# Measures the 3D view on a generated tower: the core alone
# (corvane-view-bench), then the Qt window on a virtual display (Xvfb, the
# software renderer), each at the size the README reports.
#
#   scripts/bench-view.sh [BUILD_DIR [SIZE]]
#
# BUILD_DIR defaults to build/, SIZE to 120x40x40.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
size=${2:-120x40x40}
"$build/corvane-view-bench" "$size"

work=$(mktemp -d)
xvfb=
finish() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb "$build/corvane-view-bench-qt" "$size"
