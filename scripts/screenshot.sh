#!/usr/bin/env bash
# Renders the window on a virtual X server and saves docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target fpw_window_screenshot
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
  build/debug/workbench/tests/fpw_window_screenshot docs/screenshot.png
echo "saved docs/screenshot.png"
