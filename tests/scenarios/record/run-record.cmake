# SPDX-License-Identifier: GPL-3.0-or-later
# Plays one of the record's scenarios in a folder of its own in the build tree, with the
# PGN files it opens beside it, then checks what it wrote: each file of EXPECTED (if that
# folder exists) must be in the folder byte for byte, and each name listed in ABSENT (if
# that file exists) must not be there.
#   -DPLAYER=velanto-scenario -DSCENARIO=file.scn -DWORKDIR=folder -DFIXTURES=dir[|dir...]
#   -DEXPECTED=folder -DABSENT=file
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
string(REPLACE "|" ";" fixture_dirs "${FIXTURES}")
foreach(dir IN LISTS fixture_dirs)
    file(GLOB fixtures ${dir}/*.pgn)
    file(COPY ${fixtures} DESTINATION ${WORKDIR})
endforeach()
file(COPY ${SCENARIO} DESTINATION ${WORKDIR})
get_filename_component(name ${SCENARIO} NAME)

execute_process(COMMAND ${PLAYER} ${WORKDIR}/${name}
    WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "${output}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with ${status}:\n${output}${errors}")
endif()

if(IS_DIRECTORY ${EXPECTED})
    file(GLOB expected_files RELATIVE ${EXPECTED} ${EXPECTED}/*)
    foreach(file IN LISTS expected_files)
        if(NOT EXISTS ${WORKDIR}/${file})
            message(FATAL_ERROR "expected ${file} written, found no such file")
        endif()
        file(READ ${EXPECTED}/${file} wanted HEX)
        file(READ ${WORKDIR}/${file} found HEX)
        if(NOT wanted STREQUAL found)
            file(READ ${WORKDIR}/${file} text)
            message(FATAL_ERROR "expected ${file} as ${EXPECTED}/${file}, found:\n${text}")
        endif()
    endforeach()
endif()
if(EXISTS ${ABSENT})
    file(STRINGS ${ABSENT} names)
    foreach(file IN LISTS names)
        if(EXISTS ${WORKDIR}/${file})
            message(FATAL_ERROR "expected no ${file} written, found one")
        endif()
    endforeach()
endif()
