#!/usr/bin/env bash
# Makes the program's icon (corvane.ico) from the application icon of the Qt
# port, in the sizes Windows shows. The icon is kept in the repository; run
# this only after the picture has changed.
set -euo pipefail
cd "$(dirname "$0")"
convert ../../qt/resources/corvane.png -define icon:auto-resize=256,48,32,16 corvane.ico
