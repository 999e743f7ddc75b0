#!/usr/bin/env bash
# Feeds the stand-in unit a table of lines and compares its answers and its record.
# Usage: standin-unit-test.sh PATH_TO_fpw_standin_unit
set -euo pipefail
unit=$1
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT

# input line                 expected answer
cases=(
  "3F800000+40000000"        "40400000"  # 1 + 2 = 3
  "3f800000*c0a00000"        "C0A00000"  # lower-case hex: 1 * -5
  "40400000-40400000"        "00000000"  # 3 - 3 = +0
  "3F800000/00000000"        "7F800000"  # 1 / 0 = +inf
  "3F800000+33800000"        "3F800000"  # 1 + 2^-24: a tie, rounds to even (down)
  "3F800001+33800000"        "3F800002"  # 1+ulp + 2^-24: a tie, rounds to even (up)
  "00800000*3F000000"        "00400000"  # the smallest normal halved: subnormal, not flushed
  "7F7FFFFF*40000000"        "7F800000"  # overflow to +inf
  "3F800000%40000000"        "error: expected HHHHHHHH<op>HHHHHHHH"
  "3F80000+40000000"         "error: expected HHHHHHHH<op>HHHHHHHH"
  "3F800000+4000000G"        "error: expected HHHHHHHH<op>HHHHHHHH"
  ""                         "error: expected HHHHHHHH<op>HHHHHHHH"
)

input=() expected=()
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  input+=("${cases[i]}")
  expected+=("${cases[i + 1]}")
done
# A carriage return before the line feed is tolerated.
input+=($'3F800000+3F800000\r')
expected+=("40000000")

printf '%s\n' "${input[@]}" | "$unit" --record "$workdir/record" >"$workdir/answers"
diff <(printf '%s\n' "${expected[@]}") "$workdir/answers"
diff <(printf '%s\n' "${input[@]}") "$workdir/record"
