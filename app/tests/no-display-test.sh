#!/usr/bin/env bash
# Without an X server the program says so in one line on stderr and exits with status 1,
# instead of aborting: with DISPLAY unset, and with DISPLAY naming a display that no
# server answers.   no-display-test.sh FPU_WORKBENCH
set -euo pipefail
workbench=$1
failed=0

check() {
  local name=$1 expected=$2
  shift 2
  local status=0
  local stderr
  stderr=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$@" timeout 10 "$workbench" 2>&1 >/dev/null) ||
    status=$?
  if [ "$status" -ne 1 ] || [ "$stderr" != "$expected" ]; then
    echo "FAIL $name: status $status, stderr: $stderr" >&2
    failed=1
  else
    echo "PASS $name"
  fi
}

check "DISPLAY unset" \
  "fpu-workbench needs an X11 or XWayland display: DISPLAY is not set" -u DISPLAY
check "no server at DISPLAY" \
  'fpu-workbench needs an X11 or XWayland display: cannot open display ":9876"' DISPLAY=:9876
exit "$failed"
