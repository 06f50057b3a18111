#!/bin/sh
# Builds Velanto and runs the whole test suite, in a plain build and under the sanitizers.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
for preset in dev asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
