#!/bin/sh
# Builds Velanto and runs the whole test suite, in a plain build and under the sanitizers,
# then fuzzes the text readers for a few seconds. Every part runs even when an earlier one
# fails; the summary at the end says how each went, and the status is non-zero if any failed.
set -u
cd "$(dirname "$0")/.."
if ! sh scripts/install-deps.sh; then
    echo "Could not install the Debian packages the build needs; nothing was built." >&2
    exit 1
fi

summary=""
failed=0

# part NAME STEP...: runs the steps in order, stopping this part at the first that fails,
# and records which step failed.
part() {
    name="$1"
    shift
    result="passed"
    for step in "$@"; do
        if ! sh -c "$step"; then
            result="FAILED at: $step"
            failed=1
            break
        fi
    done
    summary="$summary$(printf '%-24s %s' "$name:" "$result")
"
}

for preset in dev asan; do
    case "$preset" in
    dev) name="plain build (dev)" ;;
    *) name="sanitizers (asan)" ;;
    esac
    part "$name" "cmake --preset $preset" "cmake --build --preset $preset" \
        "ctest --preset $preset"
done
# A short fuzzing run of the field and time-text readers; scripts/soak.sh runs it longer.
part "fuzzing" "sh scripts/fuzz.sh 10"

echo
echo "Summary:"
printf '%s' "$summary"
if [ "$failed" -ne 0 ]; then
    echo "Some parts failed; the output above each FAILED part says why."
    exit 1
fi
echo "Every part passed."
