#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang, ASan, UBSan) and runs each of them for
# SECONDS (default 600), all at once, each from its seed corpus in fuzz/corpus/<name>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 3600 fuzz_format_short
# Inputs found along the way collect in build/fuzz/corpus/<name>/; an input that breaks a
# target is saved as build/fuzz/artifacts/<target>-crash-<hash> and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true

scripts/install-deps.sh
cmake --preset fuzz -Werror=dev -Werror=deprecated >/dev/null
cmake --build --preset fuzz

build=build/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$exe")"); done
fi

mkdir -p "$build/artifacts" "$build/logs"
pids=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  mkdir -p "$build/corpus/$name"
  "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" \
    "$build/corpus/$name" "fuzz/corpus/$name" >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

passed=0
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    passed=$((passed + 1))
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$')
    echo "$target: ${runs:-?} inputs in ${seconds} s, nothing found"
  else
    failed=$((failed + 1))
    echo "$target: FAILED, see $build/logs/$target.log"
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$build/logs/$target.log" || tail -20 "$build/logs/$target.log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
