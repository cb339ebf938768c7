#!/usr/bin/env bash
# One fuzz target's test: every input of its corpus and of its regressions must
# pass, then it fuzzes for a while from a copy of them in the build tree. A crash,
# a leak, a hang, undefined behaviour or a broken promise fails the test; the input
# that found it is left in WORK/findings.
#
# usage: check.sh TARGET NAME SECONDS WORK [SEEDER]
#   TARGET  the fuzz target program; NAME its name (corpus/NAME, regressions/NAME,
#           NAME.dict); SEEDER a program that writes more seeds into a folder
set -euo pipefail

[ $# -ge 4 ] || { echo "usage: check.sh TARGET NAME SECONDS WORK [SEEDER]" >&2; exit 2; }
target=$1 name=$2 seconds=$3 work=$4 seeder=${5:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A fresh copy each time: the fuzzer adds to the corpus it is given, and the
# committed one stays as it is.
rm -rf "$work"
mkdir -p "$work/corpus" "$work/regressions" "$work/findings"
if [ -d "$here/corpus/$name" ]; then
    cp "$here/corpus/$name"/* "$work/corpus/"
fi
if [ -d "$here/regressions/$name" ]; then
    cp "$here/regressions/$name"/* "$work/regressions/"
fi
if [ -n "$seeder" ]; then
    "$seeder" "$work/corpus"
fi
if [ -z "$(ls -A "$work/corpus")" ]; then
    echo "check.sh: no seeds for $name" >&2
    exit 1
fi

options=(-timeout=5 -rss_limit_mb=2048 -detect_leaks=1 -artifact_prefix="$work/findings/")
if [ -f "$here/$name.dict" ]; then
    options+=(-dict="$here/$name.dict")
fi

echo "== $name: replaying the corpus and the regressions"
"$target" "${options[@]}" -runs=0 "$work/corpus" "$work/regressions"

echo "== $name: fuzzing for $seconds seconds"
"$target" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 "$work/corpus"
