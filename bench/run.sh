#!/bin/sh
# Builds the release preset and prints the benchmark table (about six minutes; the
# machine should be otherwise idle). Extra arguments go to bench/run.py, e.g.
# `sh bench/run.sh --rounds 3 --seconds 30`.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh >&2
cmake --preset release >&2
cmake --build --preset release >&2
exec /usr/bin/python3 bench/run.py build/release "$@"
