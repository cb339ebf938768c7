#!/usr/bin/env bash
# Fuzzes for longer than the tests do: each target for MINUTES, two at a time, from
# a corpus that grows from run to run, going on past a finding. The corpus and the
# findings stay in the build tree:
#
#   build-fuzz/fuzz/long/NAME/corpus     what the fuzzer has found to reach new code
#   build-fuzz/fuzz/long/NAME/findings   inputs that crashed, leaked, hung or ran out
#                                        of memory (crash-*, leak-*, timeout-*, oom-*),
#                                        or ran over ten seconds (slow-unit-*)
#   build-fuzz/fuzz/long/NAME/log.txt    the fuzzer's output
#
# usage: fuzz/run-long.sh MINUTES [TARGET...]   (targets by name: pages, exchange...;
#        all of them where none is named). Build first: cmake --build --preset fuzz.
#        PARALLEL=1 runs one target at a time.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${BUILD:-$here/../build-fuzz}
parallel=${PARALLEL:-2}

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
    echo "usage: fuzz/run-long.sh MINUTES [TARGET...]" >&2
    exit 2
fi
minutes=$1
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$build"/fuzz/fuzz_*; do
        targets+=("$(basename "$program" | sed 's/^fuzz_//')")
    done
fi

run() {
    local name=$1
    local program=$build/fuzz/fuzz_$name
    local dir=$build/fuzz/long/$name
    [ -x "$program" ] || { echo "run-long.sh: no $program (build it first)" >&2; return 1; }
    mkdir -p "$dir/corpus" "$dir/findings"
    [ -d "$here/corpus/$name" ] && cp -n "$here/corpus/$name"/* "$dir/corpus/"
    [ -d "$here/regressions/$name" ] && cp -n "$here/regressions/$name"/* "$dir/corpus/"
    if [ "$name" = framecache ]; then
        "$build/fuzz/framecache_seeds" "$dir/corpus"
    fi
    local options=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=5 -rss_limit_mb=2048
        -detect_leaks=1 -max_total_time=$((minutes * 60)) -artifact_prefix="$dir/findings/")
    [ -f "$here/$name.dict" ] && options+=(-dict="$here/$name.dict")
    echo "run-long.sh: $name for $minutes minutes"
    QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0 \
        "$program" "${options[@]}" "$dir/corpus" >"$dir/log.txt" 2>&1 || true
    local runs
    runs=$(grep -o '^#[0-9]*' "$dir/log.txt" | tail -1 | tr -d '#')
    echo "run-long.sh: $name done: ${runs:-0} runs, $(ls "$dir/findings" | wc -l) findings"
}

for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    run "$name" &
done
wait

found=0
for name in "${targets[@]}"; do
    for finding in "$build/fuzz/long/$name/findings"/*; do
        [ -e "$finding" ] || continue
        echo "finding: $finding"
        found=1
    done
done
if [ $found -eq 1 ]; then
    echo "run-long.sh: replay one with: $build/fuzz/fuzz_NAME FILE; see fuzz/README.md to keep it as a regression"
    exit 1
fi
echo "run-long.sh: no findings"
