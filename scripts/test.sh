#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, window and end to end, in a
# debug build with libstdc++'s assertions, in the release build that the package ships, and
# under ASan and UBSan; then each fuzz target briefly from its seed corpus (scripts/fuzz.sh
# SECONDS runs them for longer). The release and sanitized suites leave out the long desktop
# races, which the debug suite runs.
#
# The debug tests spend most of their time waiting on processes, terminals and the X
# server, so the release and sanitizer builds run beside them at the lowest priority: on a
# machine of two cores that saves minutes without taking time from the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== debug build (g++, warnings as errors)"
cmake --preset debug -Werror=dev -Werror=deprecated >/dev/null
cmake --build --preset debug

echo "== debug tests, with the release, asan and fuzz builds beside them"
debug_log=build/debug/tests.log
ctest --preset debug >"$debug_log" 2>&1 &
debug_tests=$!
build_log=build/sanitizer-builds.log
(
  cmake --preset release -Werror=dev -Werror=deprecated >/dev/null
  nice -n 19 cmake --build --preset release
  cmake --preset asan -Werror=dev -Werror=deprecated >/dev/null
  nice -n 19 cmake --build --preset asan
  cmake --preset fuzz -Werror=dev -Werror=deprecated >/dev/null
  nice -n 19 cmake --build --preset fuzz
) >"$build_log" 2>&1 &
sanitizer_builds=$!

debug_status=0
wait "$debug_tests" || debug_status=$?
cat "$debug_log"
builds_status=0
wait "$sanitizer_builds" || builds_status=$?
if [ "$builds_status" -ne 0 ]; then
  cat "$build_log"
  echo "the release, asan or fuzz build failed" >&2
fi
# A failed test in an && list would not stop the script under set -e: exit outright.
if [ "$debug_status" -ne 0 ] || [ "$builds_status" -ne 0 ]; then exit 1; fi

echo "== release tests (g++ Release, as the package is built)"
ctest --preset release

echo "== asan tests (clang, AddressSanitizer and UndefinedBehaviorSanitizer)"
ctest --preset asan

echo "== fuzz targets, 20 s each"
scripts/fuzz.sh 20
