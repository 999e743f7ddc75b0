#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, window and end to end, once
# in a debug build and once under ASan and UBSan; then each fuzz target briefly from its
# seed corpus (scripts/fuzz.sh SECONDS runs them for longer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== debug build (g++, warnings as errors)"
cmake --preset debug -Werror=dev -Werror=deprecated >/dev/null
cmake --build --preset debug
ctest --preset debug

echo "== asan build (clang, AddressSanitizer and UndefinedBehaviorSanitizer)"
cmake --preset asan -Werror=dev -Werror=deprecated >/dev/null
cmake --build --preset asan
ctest --preset asan

echo "== fuzz targets, 20 s each"
scripts/fuzz.sh 20
