#!/usr/bin/env bash
# The bash completion scripts made from the option tables, driven as bash drives them.
# Usage: completion-test.sh COMPLETIONS_DIR
set -euo pipefail
dir=$1
failures=0
# complete PROGRAM WORD... : what completing the last WORD offers, one line.
complete_words() {
  local program=$1 function
  shift
  function=_${program//-/_}
  bash -c 'source "$1"; shift; function=$1; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1));
           "$function"; echo "${COMPREPLY[*]}"' _ "$dir/$program" "$function" "$program" "$@"
}
expect() {
  local want=$1 got
  shift
  got=$(complete_words "$@")
  if [ "$got" != "$want" ]; then
    echo "FAIL: completing '$*' gave '$got', not '$want'"
    failures=$((failures + 1))
  fi
}
# A command's own options only, so explain's --j is --json and not run's --junit.
expect "--json" fpu-check explain r.csv --j
expect "--junit" fpu-check run --ju
expect "merge" fpu-check me
expect "workbench ieee" fpu-check run --model ""
expect "lf" fpu-check run --line-end l
expect "" fpu-check run --baud 9
expect "--keep-serving" fpu-standin --tcp 0 --kee
expect "case words" fpu-standin --dialect ""
[ "$failures" -eq 0 ]
