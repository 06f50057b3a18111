#!/bin/sh
# Installs what Velanto needs to build, run and test on Debian 12.
set -eu
PACKAGES="cmake ninja-build g++ clang-format qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
libgl-dev fonts-liberation fonts-urw-base35 xvfb xdotool x11-xkb-utils x11-utils
python3-pyatspi python3-xlib python3-dbus python3-gi at-spi2-core dbus-daemon imagemagick
qt6-translations-l10n qt6-wayland desktop-file-utils appstream lintian dpkg-dev file weston
clang libclang-rt-14-dev"
missing=""
# The X library the window manager's frame is read with, and the window manager the
# real-window test runs under as well.
PACKAGES="$PACKAGES pkg-config libxcb1-dev openbox"
# The X server's own screen saver held off through MIT-SCREEN-SAVER, and the real services
# the screen-awake tests ask: xset, xscreensaver, gnome-session.
PACKAGES="$PACKAGES libxcb-screensaver0-dev x11-xserver-utils xscreensaver gnome-session-bin"
# The Wayland idle inhibitor: Qt's platform native interface (a private header) and the
# Wayland client library's headers; the sway row of the screen-awake tests.
PACKAGES="$PACKAGES qt6-base-private-dev libwayland-dev sway swayidle wtype"
# The screen reader the accessibility test runs the program with, its speech, and the
# locale data its Italian is built from.
PACKAGES="$PACKAGES orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales"
# The real-time null sink the screen reader's speech plays into in the accessibility test,
# so that speech cut short shows in speech-dispatcher's log (test only).
PACKAGES="$PACKAGES pulseaudio pulseaudio-utils"
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# Another apt run (an unattended upgrade, a second build) may hold the lock for a while.
LOCK="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
$SUDO apt-get $LOCK update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get $LOCK install -y --no-install-recommends $missing
