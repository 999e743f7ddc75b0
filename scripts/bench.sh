#!/usr/bin/env bash
# Builds the release preset and runs every benchmark:
#   - the core's rendering, decoding, verdict and case-generator benchmarks, and every
#     operation of the model against the host's instruction, one core, interleaved;
#   - cases a second through fpu-standin's pseudo-terminal, lock-step and pipelined;
#   - start-up time and resident memory of the window beside a minimal Qt window that
#     shows one line edit, the two started in turn, on a private Xvfb display with no
#     window manager and then under openbox, both programs on one private session bus;
#   - the lower Calculate on 10,000 to 1,000,000 pasted lines, through the state routine
#     and through the widgets;
#   - fpu-check against fpu-standin on a pseudo-terminal: lock-step beside a bare C loop,
#     one port beside four, and the stand-in paced to 115200 baud beside the ceiling;
#     pipelined over TCP, through exec: and in the command words;
#   - pipelined fpu-check against units whose every answer is wrong, a NaN or the same,
#     each beside a correct unit;
#   - fpu-check against faulty units and lines (wrong, sign-flipped, dropped, repeated and
#     doubled answers, a stall, chatter), each beside a correct unit, every run at most
#     FPW_FAULTY_RUN_LIMIT_S seconds (default 30);
#   - fpu-check vectors at level 2 with flags, lines a second on one core;
#   - the peak memory of map, merge and run --vectors on ten-million-row files;
#   - the full sweep of all 2^32 patterns through the decoder, on every core (about a
#     quarter of a minute on 15 cores; pass --no-sweep to leave it out).
set -euo pipefail
cd "$(dirname "$0")/.."
sweep=1
[ "${1:-}" = "--no-sweep" ] && sweep=0

scripts/install-deps.sh
cmake --preset release -Werror=dev -Werror=deprecated >/dev/null
cmake --build --preset release
build=build/release

runtime_dir=$(mktemp -d)
xvfb_pid=
openbox_pid=
cleanup() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$runtime_dir"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime_dir

echo "== core"
"$build/core/bench/fpw_core_bench"
echo "== every operation of the model against the host, on one core"
taskset -c 0 "$build/core/bench/fpw_operation_speed_bench"
echo "== stand-in unit through its pseudo-terminal"
"$build/standin/bench/fpw_standin_bench"
echo "== fpu-check against fpu-standin"
"$build/check/cli/bench/fpw_check_throughput_bench"
echo "== fpu-check vectors, level 2 with flags, on one core"
taskset -c 0 "$build/check/cli/bench/fpw_vectors_bench"
echo "== fpu-check pipelined against units whose answers tell little by their content"
"$build/check/cli/bench/fpw_check_pipelined_bench"
echo "== fpu-check against faulty units and lines, each beside a correct unit"
"$build/check/cli/bench/fpw_check_faulty_units_bench"
echo "== peak memory of fpu-check on ten-million-row files (about 3 GB in a temporary folder)"
"$build/check/cli/bench/fpw_streaming_memory_bench"

echo "== start-up"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$runtime_dir/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$runtime_dir/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$runtime_dir/display")
echo "-- bare X server"
dbus-run-session -- "$build/bench/fpw_startup_bench"
echo "-- under openbox"
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
dbus-run-session -- "$build/bench/fpw_startup_bench"
kill "$openbox_pid"
openbox_pid=

echo "== lower Calculate on pasted lines (the click in one process per size, for its memory)"
match_bench=$build/workbench/bench/fpw_match_bench
QT_QPA_PLATFORM=offscreen "$match_bench" --benchmark_filter="BM_MatchState|BM_PasteLines|BM_PasteOneLongLine"
for lines in 10000 100000 1000000; do
  QT_QPA_PLATFORM=offscreen "$match_bench" --benchmark_filter="BM_MatchPastedLines/$lines\$"
done
echo "== the lower Calculate beside setPlainText of its output, one process per size"
for lines in 100000 1000000; do
  QT_QPA_PLATFORM=offscreen "$match_bench" --benchmark_filter="BM_MatchBesideSetPlainText/$lines/"
done

if [ "$sweep" -eq 1 ]; then
  echo "== decoding sweep of all 2^32 patterns"
  "$build/core/window/tests/fpw_decode_sweep"
fi
