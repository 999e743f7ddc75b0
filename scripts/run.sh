#!/usr/bin/env bash
# Builds the window (release) and opens it. Only the window's own targets come first; the
# stand-in and the checker build behind it at low priority (build/release/programs.log),
# with a line here once they are ready, and the tests and benchmarks are left to
# scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target fpu-workbench
(
  if nice -n 19 cmake --build --preset release --target fpu-standin fpu-check \
    >build/release/programs.log 2>&1; then
    echo "run.sh: fpu-standin and fpu-check are built in build/release/app" >&2
  else
    echo "run.sh: building fpu-standin and fpu-check failed; see build/release/programs.log" >&2
  fi
) &
exec build/release/app/fpu-workbench "$@"
