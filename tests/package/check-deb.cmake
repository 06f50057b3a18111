# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the .deb with CPack and checks it: its version against the metainfo's release,
# its dependencies (the libraries the binary links, found by dpkg-shlibdeps, and the fonts
# and translations it reads at run time), the files it holds, and lintian's verdict, which
# may hold warnings but no error. Every fault is listed before the test fails.
#   cmake -DCPACK=... -DCPACK_CONFIG=... -DOUTPUT=... -DEXPECTED=installed-files.txt
#         -DMETAINFO=... -P check-deb.cmake

include(${CMAKE_CURRENT_LIST_DIR}/checks.cmake)

require_tools(dpkg-deb dpkg-shlibdeps lintian)

file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND ${CPACK} -G DEB --config "${CPACK_CONFIG}" -B "${OUTPUT}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs "${OUTPUT}/*.deb")
list(LENGTH debs count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack -G DEB failed (status ${status}, ${count} packages):\n${out}")
endif()
message("package: ${debs}")

function(control_field name variable)
    execute_process(COMMAND ${dpkg-deb_path} --field "${debs}" ${name}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
    message("${name}: ${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()
control_field(Version version)
control_field(Depends depends)
control_field(Recommends recommends)

# The same release as the metainfo's, and a beta sorts before the final 3.0.
file(READ "${METAINFO}" metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
if(NOT version STREQUAL CMAKE_MATCH_1)
    fault("version ${version}, the metainfo's release is ${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND dpkg --compare-versions "${version}" lt 3.0 RESULT_VARIABLE before)
if(NOT before EQUAL 0)
    fault("version ${version} sorts after 3.0")
endif()

# Each dependency by package name, whatever version dpkg-shlibdeps attaches.
string(REGEX REPLACE " *\\([^)]*\\)" "" depends_names "${depends}")
string(REGEX REPLACE " *, *" ";" depends_names "${depends_names}")
foreach(package libc6 libqt6core6 libqt6gui6 libqt6widgets6 libcanberra0
                fonts-liberation fonts-urw-base35 qt6-translations-l10n)
    if(NOT package IN_LIST depends_names)
        fault("Depends lacks ${package}: ${depends}")
    endif()
endforeach()
# On X11 nothing of Wayland is needed: the Wayland idle inhibitor finds the client library
# at run time, in a process that Qt's Wayland plugin has loaded it into.
foreach(package IN LISTS depends_names)
    if(package MATCHES "wayland")
        fault("Depends names the Wayland package ${package}: ${depends}")
    endif()
endforeach()
if(NOT recommends STREQUAL "qt6-wayland, sound-theme-freedesktop, libcanberra-pulse")
    fault("Recommends is '${recommends}', not qt6-wayland, sound-theme-freedesktop, "
          "libcanberra-pulse")
endif()

# The files below /usr are those that an install puts below its prefix.
execute_process(COMMAND ${dpkg-deb_path} --contents "${debs}" OUTPUT_VARIABLE listing)
string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]\n" packaged "${listing}")
string(REGEX REPLACE "\\./usr/([^\n]*)\n" "\\1" packaged "${packaged}")
check_file_list("${packaged}")
if(NOT listing MATCHES "-rwxr-xr-x root/root [^\n]* \\./usr/games/velanto\n")
    fault("the program is not an executable owned by root:\n${listing}")
endif()

execute_process(COMMAND ${lintian_path} --fail-on error --display-info "${debs}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("lintian: status ${status}\n${out}")
if(NOT status EQUAL 0)
    fault("lintian reports errors:\n${out}")
endif()

fail_on_faults("the package")
