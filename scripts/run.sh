#!/usr/bin/env bash
# Builds everything (release) and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/fpu-workbench "$@"
