#!/bin/sh
# Builds Velanto and runs the whole test suite, in a plain build and under the sanitizers,
# then fuzzes the text readers for a few seconds.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
for preset in dev asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
# A short fuzzing run of the field and time-text readers; scripts/soak.sh runs it longer.
sh scripts/fuzz.sh 10
