# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into an empty prefix, then checks what landed there: exactly the
# expected files, one application id for the launcher, the icon and the metainfo, icons of
# the sizes their folders name, and the verdicts of desktop-file-validate and appstreamcli.
# Every fault is listed before the test fails.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=installed-files.txt -P check-install.cmake

include(${CMAKE_CURRENT_LIST_DIR}/checks.cmake)

# Runs a tool; a failing status or, with QUIET, any output at all is a fault.
function(check_tool what)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QUIET" "" "COMMAND")
    execute_process(COMMAND ${arg_COMMAND} RESULT_VARIABLE status
        OUTPUT_VARIABLE out ERROR_VARIABLE out)
    message("${what}: status ${status}\n${out}")
    if(NOT status EQUAL 0 OR (arg_QUIET AND NOT out STREQUAL ""))
        set(faults "${faults}\n  ${what} (status ${status}): ${out}" PARENT_SCOPE)
    endif()
endfunction()

require_tools(desktop-file-validate appstreamcli)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed with status ${status}")
endif()

# Exactly the expected files.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
check_file_list("${installed}")

# One application id: the desktop file's name, its icon and the metainfo's id and launcher.
file(GLOB desktop_files "${PREFIX}/share/applications/*.desktop")
file(GLOB metainfo_files "${PREFIX}/share/metainfo/*.metainfo.xml")
list(LENGTH desktop_files desktop_count)
list(LENGTH metainfo_files metainfo_count)
if(NOT desktop_count EQUAL 1 OR NOT metainfo_count EQUAL 1)
    message(FATAL_ERROR "one desktop file and one metainfo file expected:${faults}")
endif()
get_filename_component(app_id "${desktop_files}" NAME_WLE)
file(STRINGS "${desktop_files}" icon REGEX "^Icon=")
file(STRINGS "${desktop_files}" exec REGEX "^Exec=")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
file(READ "${metainfo_files}" metainfo)
string(REGEX MATCH "<id>([^<]*)</id>" _ "${metainfo}")
set(metainfo_id "${CMAKE_MATCH_1}")
string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]*)</launchable>" _ "${metainfo}")
set(launchable "${CMAKE_MATCH_1}")
string(REGEX MATCH "<binary>([^<]*)</binary>" _ "${metainfo}")
set(binary "${CMAKE_MATCH_1}")
if(NOT icon STREQUAL app_id)
    fault("the desktop file ${app_id}.desktop names the icon '${icon}'")
endif()
if(NOT metainfo_id STREQUAL app_id OR NOT launchable STREQUAL "${app_id}.desktop")
    fault("the metainfo's id '${metainfo_id}' and launcher '${launchable}' are not ${app_id}")
endif()
if(NOT "${PREFIX}/share/metainfo/${app_id}.metainfo.xml" STREQUAL metainfo_files)
    fault("the metainfo file is not named after ${app_id}")
endif()
if(NOT EXISTS "${PREFIX}/games/${exec}" OR NOT binary STREQUAL exec)
    fault("the launcher runs '${exec}' and the metainfo provides '${binary}', "
          "the install has games/velanto")
endif()

# Each PNG is the size its folder names: width and height stand in the IHDR chunk.
file(GLOB pngs "${PREFIX}/share/icons/hicolor/*/apps/*.png")
foreach(png IN LISTS pngs)
    string(REGEX MATCH "/([0-9]+)x([0-9]+)/apps/" _ "${png}")
    set(folder "${CMAKE_MATCH_1}x${CMAKE_MATCH_2}")
    file(READ "${png}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT "${width}x${height}" STREQUAL folder)
        fault("${png} is not a ${folder} PNG (${width}x${height})")
    endif()
endforeach()

check_tool("desktop-file-validate" QUIET COMMAND ${desktop-file-validate_path} ${desktop_files})
check_tool("appstreamcli validate" COMMAND ${appstreamcli_path} validate --no-net ${metainfo_files})
# The tree as a whole: the metainfo's launcher is the desktop file installed beside it.
check_tool("appstreamcli validate-tree" COMMAND ${appstreamcli_path} validate-tree --no-net "${PREFIX}")

fail_on_faults("the installed tree")
