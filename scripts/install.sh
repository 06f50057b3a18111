#!/bin/sh
# Builds the Debian package of Velanto and installs it with apt, which brings in what the
# package depends on. Run it as root or as a user who may use sudo; `sh scripts/install.sh
# --remove` takes the package away again.
set -eu
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "Installing needs root: run this script as root, or install sudo." >&2
        exit 1
    fi
    SUDO="sudo"
fi
LOCK="-o DPkg::Lock::Timeout=600"
if [ "${1:-}" = "--remove" ]; then
    # Nothing to take away is no failure (apt would end with status 100); a package removed
    # before keeps only its configuration, which is nothing of the program's.
    case "$(dpkg-query -W -f '${db:Status-Status}' velanto 2>/dev/null || true)" in
    "" | not-installed | config-files)
        echo "Velanto is not installed: nothing to remove."
        exit 0
        ;;
    esac
    # shellcheck disable=SC2086
    exec $SUDO apt-get $LOCK remove -y velanto
fi
sh scripts/install-deps.sh --run
cmake --preset release
# The program and what the package holds, not the tests, the tools or the benchmark.
cmake --build --preset release --target velanto_package
rm -rf build/release/package
cpack -G DEB --config build/release/CPackConfig.cmake -B build/release/package
set -- build/release/package/velanto_*.deb
# apt takes a local package only by a path, hence the ./ in front.
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get $LOCK install -y "./$1"
echo "Velanto is installed as /usr/games/velanto, and in the application menu under Games."
