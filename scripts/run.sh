#!/bin/sh
# Builds the clock, and only the clock, then launches it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --run
log=build/release-build.log
mkdir -p build
echo "Building Velanto (build/release, output in $log)..."
# The tests and the tools are left to scripts/test.sh: a player waits only for the program.
if ! { cmake --preset release && cmake --build --preset release --target velanto; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "The build failed; the whole output is in $log." >&2
    exit 1
fi
exec ./build/release/src/velanto "$@"
