#!/usr/bin/env bash
# A short fuzz run of the e2k import and export (scripts/fuzz.sh): fails on
# any crash, sanitizer report, leak, hang or memory blow-up.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/fuzz.sh 75
