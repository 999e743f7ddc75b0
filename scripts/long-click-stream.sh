#!/usr/bin/env bash
# The long click stream: a Rolling Send of CYCLES cycles (default 100) into a recording
# xterm with a real click into the workbench every INTERVAL ms on average (default 500),
# on a private X session; prints how many whole lines arrived, each matching its log
# line. Takes about 2.8 s per cycle.   scripts/long-click-stream.sh [CYCLES] [INTERVAL]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target fpw_typing_races_tests
FPW_CLICK_STREAM_CYCLES=${1:-100} FPW_CLICK_STREAM_INTERVAL_MS=${2:-500} \
  app/tests/run-in-x-session.sh build/debug/app/tests/fpw_typing_races_tests \
  clickStreamDeliversWholeLines
