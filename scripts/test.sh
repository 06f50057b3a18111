#!/bin/sh
# Builds Velanto and runs the whole test suite, in a plain build and under the sanitizers,
# then fuzzes the text readers for a few seconds. Every part runs even when an earlier one
# fails; the summary at the end says how each went, and the status is non-zero if any failed.
set -u
cd "$(dirname "$0")/.."
began=$(date +%s)
if ! sh scripts/install-deps.sh; then
    echo "Could not install the Debian packages the build needs; nothing was built." >&2
    exit 1
fi

summary=""
timings=""
failed=0

# part NAME STEP...: runs the steps in order, stopping this part at the first that fails,
# and records which step failed and how long the part took. A step "@early-asan" starts
# the sanitizer build in the background (see below) and is no step of its own.
part() {
    name="$1"
    shift
    result="passed"
    started=$(date +%s)
    for step in "$@"; do
        if [ "$step" = "@early-asan" ]; then
            early_asan
            continue
        fi
        if ! sh -c "$step"; then
            result="FAILED at: $step"
            failed=1
            break
        fi
    done
    summary="$summary$(printf '%-24s %s' "$name:" "$result")
"
    timings="$timings $name $(($(date +%s) - started)) s,"
}

# The plain tests spend much of their time waiting for windows to draw: meanwhile the
# sanitizer build runs beside them at the lowest priority, on what they leave idle. The
# sanitizer part waits for it, then runs its own configure and build steps as usual: they
# find the work done, or do what is left and show any error.
early_pid=""
trap '[ -n "$early_pid" ] && kill "$early_pid" 2>/dev/null; exit 130' INT TERM
early_asan() {
    mkdir -p build
    nice -n 19 sh -c "cmake --preset asan && cmake --build --preset asan" \
        >build/asan-early-build.log 2>&1 &
    early_pid=$!
}
wait_early_asan() {
    [ -n "$early_pid" ] && wait "$early_pid" 2>/dev/null
    early_pid=""
    return 0
}

part "plain build (dev)" "cmake --preset dev" "cmake --build --preset dev" "@early-asan" \
    "ctest --preset dev"
wait_early_asan
part "sanitizers (asan)" "cmake --preset asan" "cmake --build --preset asan" \
    "ctest --preset asan"
# A short fuzzing run of the field and time-text readers; scripts/soak.sh runs it longer.
part "fuzzing" "sh scripts/fuzz.sh 10"

echo
echo "Summary:"
printf '%s' "$summary"
echo "Time:${timings} $(($(date +%s) - began)) s in all."
if [ "$failed" -ne 0 ]; then
    echo "Some parts failed; the output above each FAILED part says why."
    exit 1
fi
echo "Every part passed."
