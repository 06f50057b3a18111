#!/bin/sh
# Builds Velanto and launches the clock.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec ./build/release/src/velanto
