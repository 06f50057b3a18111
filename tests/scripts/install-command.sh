#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The install script on stand-ins for dpkg, apt, CMake and CPack: it builds only what the
# package holds, installs the .deb it made, and --remove with nothing installed says so and
# succeeds.
#
#     install-command.sh SOURCE_DIR
set -u
source_dir="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/velanto-install-command.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_dir/scripts/install.sh" "$work/tree/scripts/"
# Each stand-in logs its call; apt-get fails as apt does on a package it does not know.
for tool in cmake apt-get; do
    cat >"$work/bin/$tool" <<STUB
#!/bin/sh
echo "$tool \$*" >>"$work/calls"
case "\$*" in *"remove -y velanto") [ -n "\$STATUS" ] || exit 100 ;; esac
exit 0
STUB
    chmod +x "$work/bin/$tool"
done
# The package's state as dpkg tells it, from $STATUS; empty: dpkg never heard of it.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
[ -n "$STATUS" ] || { echo "dpkg-query: no packages found matching velanto" >&2; exit 1; }
printf '%s' "$STATUS"
STUB
cat >"$work/bin/cpack" <<STUB
#!/bin/sh
echo "cpack \$*" >>"$work/calls"
mkdir -p build/release/package && : >build/release/package/velanto_3.0_amd64.deb
STUB
# As root, so no sudo comes in.
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/dpkg-query" "$work/bin/cpack" "$work/bin/id"
echo 'echo "install-deps $*" >>"'"$work"'/calls"' >"$work/tree/scripts/install-deps.sh"

failures=0
# check NAME STATUS ARGUMENT EXPECTED_STATUS EXPECTED_LINES... -- EXPECTED_CALLS...
check() {
    name="$1" package="$2" argument="$3" want_status="$4"
    shift 4
    rm -f "$work/calls"
    output=$(cd "$work/tree" && STATUS="$package" PATH="$work/bin:$PATH" sh scripts/install.sh \
        $argument 2>&1)
    status=$?
    problems=""
    [ "$status" -eq "$want_status" ] || problems="$problems status $status, wanted $want_status;"
    calls=""
    for line in "$@"; do
        if [ "$line" = "--" ]; then
            calls=yes
        elif [ -n "$calls" ]; then
            grep -qxF -- "$line" "$work/calls" 2>/dev/null || problems="$problems no call \"$line\";"
        else
            printf '%s\n' "$output" | grep -qxF -- "$line" || problems="$problems no line \"$line\";"
        fi
    done
    if [ -n "$problems" ]; then
        echo "$name: FAIL:$problems"
        printf '%s\n' "$output" | sed 's/^/    /'
        sed 's/^/    call: /' "$work/calls" 2>/dev/null
        failures=$((failures + 1))
    else
        echo "$name: ok"
    fi
}

LOCK="-o DPkg::Lock::Timeout=600"
NOTHING="Velanto is not installed: nothing to remove."
check "--remove, never installed" "" --remove 0 "$NOTHING"
check "--remove, removed before (its configuration left)" config-files --remove 0 "$NOTHING"
check "--remove, installed" installed --remove 0 -- "apt-get $LOCK remove -y velanto"
check "install" "" "" 0 \
    "Velanto is installed as /usr/games/velanto, and in the application menu under Games." -- \
    "install-deps --run" "cmake --preset release" \
    "cmake --build --preset release --target velanto_package" \
    "cpack -G DEB --config build/release/CPackConfig.cmake -B build/release/package" \
    "apt-get $LOCK install -y ./build/release/package/velanto_3.0_amd64.deb"
# The install builds nothing beyond the package: one build, of its target.
rm -f "$work/calls"
(cd "$work/tree" && STATUS="" PATH="$work/bin:$PATH" sh scripts/install.sh >/dev/null 2>&1)
if [ "$(grep -c '^cmake --build' "$work/calls")" -ne 1 ]; then
    echo "the install builds once, the package's target: FAIL"
    sed 's/^/    /' "$work/calls"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
