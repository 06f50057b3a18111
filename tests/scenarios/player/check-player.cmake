# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the player on FILES (separated by |) in WORKDIR and checks its exit status and that
# every line of EXPECTED appears in what it printed.
string(REPLACE "|" ";" files "${FILES}")
execute_process(COMMAND ${PLAYER} ${files}
    WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message("${output}")
if(NOT status EQUAL EXPECTED_EXIT)
    message(FATAL_ERROR "expected exit status ${EXPECTED_EXIT}, found ${status}\n${errors}")
endif()
file(STRINGS ${EXPECTED} lines ENCODING UTF-8)
foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    string(FIND "${output}" "${line}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "expected the line\n  ${line}\nfound it missing from\n${output}")
    endif()
endforeach()
