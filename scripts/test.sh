#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, window and end to end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== debug build (g++, warnings as errors)"
cmake --preset debug -Werror=dev -Werror=deprecated >/dev/null
cmake --build --preset debug
ctest --preset debug
