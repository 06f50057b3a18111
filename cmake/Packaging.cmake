# SPDX-License-Identifier: GPL-3.0-or-later

# A Debian package of what `cmake --install` puts in place: cpack -G DEB in the build tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velanto)
set(CPACK_PACKAGE_VERSION ${VELANTO_RELEASE_VERSION})
set(CPACK_PACKAGE_VENDOR "Velanto developers")
set(CPACK_PACKAGE_CONTACT "Velanto developers <info@velanto.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velanto.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess clock for two players")
# Debian shows these lines as they stand: each within 80 columns with the leading blank.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Velanto turns the computer into a chess clock. Two large faces count down the"
    "thinking time of the player to move. A player ends a move by clicking their own"
    "face or by pressing any key of their half of the keyboard; the space bar stops"
    "and restarts the clock."
    "Three time controls are offered: a long control of up to three stages, rapid /"
    "blitz with an increment per move, and an hourglass."
    "The interface is in Italian.")
# The package is built from the tree, so it installs where Debian's own packages do.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary itself; the faces, slogans and dialogs are drawn in
# Liberation and URW faces, and the Italian "Sì" / "No" of Qt's own buttons come from its
# translations, none of which the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-urw-base35, qt6-translations-l10n")
# Without the Wayland plugin the clock still runs on a Wayland desktop, through XWayland;
# without the sound theme and libcanberra's PulseAudio backend it runs silent, saying so.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, sound-theme-freedesktop, libcanberra-pulse")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
