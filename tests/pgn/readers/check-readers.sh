#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The clock's PGN output read back by readers the project did not write: unit_pgnclock
# writes each of its cases into WORK/written, the npm package @mliebelt/pgn-parser (from
# this folder's package-lock.json, installed into WORK/readers with npm ci) and Debian's
# pgn-extract read them. A missing reader fails the test, by name: it is never skipped.
#
#     check-readers.sh UNIT_PGNCLOCK WORK
set -eu
unit="$1"
work="$2"
here=$(cd "$(dirname "$0")" && pwd)

missing() {
    echo "pgn readers: $1 is missing; sh scripts/install-deps.sh installs it" >&2
    exit 1
}
command -v node >/dev/null 2>&1 || missing "Node.js (node)"
command -v npm >/dev/null 2>&1 || missing "npm"
pgn_extract=$(command -v pgn-extract 2>/dev/null || true)
[ -n "$pgn_extract" ] || [ ! -x /usr/games/pgn-extract ] || pgn_extract=/usr/games/pgn-extract
[ -n "$pgn_extract" ] || missing "pgn-extract (the Debian package pgn-extract)"

# The npm package, installed again only when the lock file changed.
mkdir -p "$work/readers"
if ! cmp -s "$here/package-lock.json" "$work/readers/package-lock.json" ||
    [ ! -d "$work/readers/node_modules/@mliebelt/pgn-parser" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$work/readers/"
    if ! (cd "$work/readers" && npm ci --ignore-scripts --no-audit --no-fund >npm.log 2>&1); then
        cat "$work/readers/npm.log" >&2
        echo "pgn readers: npm ci of @mliebelt/pgn-parser failed" >&2
        rm -f "$work/readers/package-lock.json"
        exit 1
    fi
fi

rm -rf "$work/written"
VELANTO_PGN_READERS_OUT="$work/written" "$unit" -silent writes
NODE_PATH="$work/readers/node_modules" node "$here/readback.js" "$work/written" "$pgn_extract"
