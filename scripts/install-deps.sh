#!/bin/sh
# Installs the Debian 12 packages Velanto needs, from two lists:
#
#   sh scripts/install-deps.sh --run    the run list: what building, running and packaging
#                                       the clock needs (scripts/run.sh, scripts/install.sh)
#   sh scripts/install-deps.sh          the run list and the test list: what the tests, the
#                                       benchmark and the fuzzing add (scripts/test.sh)
#
# Only what is missing is installed, as root or through sudo. The .deb's own dependencies
# are CPack's business (cmake/Packaging.cmake), not these lists'.
set -eu
case "${1:-}" in
--run) with_tests=0 ;;
"") with_tests=1 ;;
*)
    echo "usage: sh scripts/install-deps.sh [--run]" >&2
    exit 2
    ;;
esac

# The run list. The compiler, CMake and Ninja; Qt 6 with its X11 platform plugin, its Wayland
# plugin and its Italian translations (the "Sì" / "No" of its message boxes); the fonts the
# faces and dialogs are drawn in; the X libraries the window manager's frame is read with and
# the X server's own screen saver held off through (MIT-SCREEN-SAVER); Qt's platform native
# interface (a private header) and the Wayland client library's headers for the idle
# inhibitor; dpkg-dev and file, which CPack's .deb is made with.
RUN_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
libgl-dev qt6-translations-l10n qt6-wayland qt6-base-private-dev fonts-liberation
fonts-urw-base35 libxcb1-dev libxcb-screensaver0-dev libwayland-dev dpkg-dev file"
# The low-time and flag sounds: libcanberra, its PulseAudio backend, and the freedesktop
# sound theme whose sounds it plays.
RUN_PACKAGES="$RUN_PACKAGES libcanberra-dev libcanberra-pulse sound-theme-freedesktop"

# The test list, on top of the run list.
# The format check; lld, which links the test builds' many programs quickly; clang and its
# sanitizer runtime for the fuzzing.
TEST_PACKAGES="clang-format lld clang libclang-rt-14-dev"
# The real-window tests: a private X server, input through XTEST, the keyboard layout, the
# X tools, the accessibility bus and Python's bindings, screenshots, the window manager.
TEST_PACKAGES="$TEST_PACKAGES xvfb xdotool x11-xkb-utils x11-utils python3-pyatspi
python3-xlib python3-dbus python3-gi at-spi2-core dbus-daemon imagemagick openbox"
# The package checks: the desktop entry's, AppStream's and Debian's own validators.
TEST_PACKAGES="$TEST_PACKAGES desktop-file-utils appstream lintian"
# The real services the screen-awake tests ask: xset, xscreensaver, gnome-session; the
# Wayland compositors weston and sway, swayidle and the virtual keyboard wtype.
TEST_PACKAGES="$TEST_PACKAGES x11-xserver-utils xscreensaver gnome-session-bin weston sway
swayidle wtype"
# The screen reader the accessibility test runs the program with, its speech, and the
# locale data its Italian is built from.
TEST_PACKAGES="$TEST_PACKAGES orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
locales"
# The real-time null sink the screen reader's speech plays into in the accessibility test,
# so that speech cut short shows in speech-dispatcher's log, and that the sounds test
# records the clock's sounds from (parec).
TEST_PACKAGES="$TEST_PACKAGES pulseaudio pulseaudio-utils"

# The PGN readers the clock's PGN output is read back with: Debian's pgn-extract, and Node.js
# with npm for the npm package @mliebelt/pgn-parser (tests/pgn/readers). A Node.js that
# brings its own npm, as NodeSource's does, needs no Debian npm, which would not install
# beside it.
TEST_PACKAGES="$TEST_PACKAGES pgn-extract nodejs"
command -v npm >/dev/null 2>&1 || TEST_PACKAGES="$TEST_PACKAGES npm"

PACKAGES="$RUN_PACKAGES"
[ "$with_tests" -eq 1 ] && PACKAGES="$PACKAGES $TEST_PACKAGES"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "These packages are missing:$missing" >&2
        echo "Installing them needs root: run this script as root, or install sudo." >&2
        exit 1
    fi
    SUDO="sudo"
fi
# Another apt run (an unattended upgrade, a second build) may hold the lock for a while.
LOCK="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
$SUDO apt-get $LOCK update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get $LOCK install -y --no-install-recommends $missing
