#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The test command itself, on stand-ins for CMake, CTest, the package installer and the
# fuzzer: a part that fails must not keep the later parts from running, the summary names
# every part with its result, and the status says whether all passed.
#
#     test-command.sh SOURCE_DIR
set -u
source_dir="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/velanto-test-command.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_dir/scripts/test.sh" "$work/tree/scripts/"
# Each stand-in logs its call and fails when its call is named in $FAIL.
for tool in cmake ctest; do
    cat >"$work/bin/$tool" <<STUB
#!/bin/sh
echo "$tool \$*" >>"$work/calls"
case " \$FAIL " in *" $tool \$* "*) exit 1 ;; esac
exit 0
STUB
    chmod +x "$work/bin/$tool"
done
cat >"$work/tree/scripts/install-deps.sh" <<STUB
echo "install-deps" >>"$work/calls"
case " \$FAIL " in *" install-deps "*) exit 1 ;; esac
STUB
cat >"$work/tree/scripts/fuzz.sh" <<STUB
echo "fuzz \$*" >>"$work/calls"
case " \$FAIL " in *" fuzz "*) exit 1 ;; esac
STUB

failures=0
# check NAME FAILING EXPECTED_STATUS EXPECTED_SUMMARY_LINES...
check() {
    name="$1" failing="$2" want_status="$3"
    shift 3
    rm -f "$work/calls"
    output=$(cd "$work" && FAIL="$failing" PATH="$work/bin:$PATH" sh tree/scripts/test.sh 2>&1)
    status=$?
    problems=""
    [ "$status" -eq "$want_status" ] || problems="$problems status $status, wanted $want_status;"
    for line in "$@"; do
        printf '%s\n' "$output" | grep -qxF -- "$line" || problems="$problems no line \"$line\";"
    done
    if [ -n "$problems" ]; then
        echo "$name: FAIL:$problems"
        printf '%s\n' "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "$name: ok"
    fi
}

PLAIN_OK="plain build (dev):       passed"
ASAN_OK="sanitizers (asan):       passed"
FUZZ_OK="fuzzing:                 passed"

check "everything passes" "" 0 "$PLAIN_OK" "$ASAN_OK" "$FUZZ_OK" "Every part passed."
check "a plain test fails: the sanitizers and the fuzzing still run" \
    "ctest --preset dev" 1 \
    "plain build (dev):       FAILED at: ctest --preset dev" "$ASAN_OK" "$FUZZ_OK"
check "the sanitizer build does not compile" "cmake --build --preset asan" 1 \
    "$PLAIN_OK" "sanitizers (asan):       FAILED at: cmake --build --preset asan" "$FUZZ_OK"
check "the fuzzing finds a fault" "fuzz" 1 "$PLAIN_OK" "$ASAN_OK" \
    "fuzzing:                 FAILED at: sh scripts/fuzz.sh 10"
check "every part fails" "ctest --preset dev ctest --preset asan fuzz" 1 \
    "plain build (dev):       FAILED at: ctest --preset dev" \
    "sanitizers (asan):       FAILED at: ctest --preset asan" \
    "fuzzing:                 FAILED at: sh scripts/fuzz.sh 10"

# The later parts really ran after the plain build's failure, and a part that fails stops
# at its failing step.
rm -f "$work/calls"
(cd "$work" && FAIL="cmake --preset dev" PATH="$work/bin:$PATH" sh tree/scripts/test.sh >/dev/null 2>&1)
if grep -q "^cmake --build --preset dev" "$work/calls" || ! grep -q "^ctest --preset asan" "$work/calls" \
    || ! grep -q "^fuzz 10" "$work/calls"; then
    echo "the calls after a failed configure: FAIL"
    sed 's/^/    /' "$work/calls"
    failures=$((failures + 1))
else
    echo "the calls after a failed configure: ok"
fi

# Without the packages nothing can be built: the command says so and stops.
check "the packages cannot be installed" "install-deps" 1 \
    "Could not install the Debian packages the build needs; nothing was built."

[ "$failures" -eq 0 ]
