#!/bin/sh
# Fuzzes the reading of a settings field's text, the faces' time text and the PGN reader
# and writer for SECONDS each (10 by default), with libFuzzer under AddressSanitizer and
# UBSan, and prints how many inputs each target ran. The corpus grows under
# build/fuzz/corpus/ from run to run; an input that breaks a target is kept under
# build/fuzz/artifacts/ and fails the script.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-10}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
bin=build/fuzz/tests/fuzz
mkdir -p build/fuzz/artifacts
# fuzz TARGET: runs one target for SECONDS; its verdict goes to build/fuzz/TARGET.verdict.
fuzz() {
    target="$1"
    corpus="build/fuzz/corpus/$target"
    mkdir -p "$corpus"
    set -- "$corpus"
    [ -d "tests/fuzz/corpus/$target" ] && set -- "$@" "tests/fuzz/corpus/$target"
    dict="tests/fuzz/${target#fuzz_}.dict"
    [ -f "$dict" ] && set -- -dict="$dict" "$@"
    fuzzlog="build/fuzz/$target.log"
    if "$bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/artifacts/$target-" "$@" >"$fuzzlog" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzzlog")
        echo "$target: $runs executions in $seconds s, no fault" >"build/fuzz/$target.verdict"
    else
        {
            echo "$target: FAILED, see $fuzzlog"
            grep -E "property broken|ERROR|runtime error|Test unit written" "$fuzzlog" ||
                tail -n 30 "$fuzzlog"
        } >"build/fuzz/$target.verdict"
        return 1
    fi
}

# The targets run side by side, one process each; their verdicts are printed in order.
targets="fuzz_fieldnumber fuzz_timetext fuzz_pgn"
pids=""
for target in $targets; do
    fuzz "$target" &
    pids="$pids $!"
done
status=0
for pid in $pids; do
    wait "$pid" || status=1
done
for target in $targets; do
    cat "build/fuzz/$target.verdict"
done
exit "$status"
