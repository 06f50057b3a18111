# SPDX-License-Identifier: GPL-3.0-or-later
# What the install and package checks share: the faults they collect, so that one run
# lists them all, and the comparison with the expected list of files.
cmake_minimum_required(VERSION 3.25)

set(faults "")
macro(fault text)
    string(APPEND faults "\n  ${text}")
endmacro()

# Fails now when a tool is not there: scripts/install-deps.sh installs them all.
function(require_tools)
    foreach(tool IN LISTS ARGN)
        find_program(${tool}_path ${tool})
        if(NOT ${tool}_path)
            message(FATAL_ERROR "${tool} is missing: scripts/install-deps.sh installs it")
        endif()
    endforeach()
endfunction()

# Faults for each file of EXPECTED (paths below the prefix) not in FILES, and for each
# file in FILES not expected.
macro(check_file_list files)
    file(STRINGS "${EXPECTED}" expected REGEX "^[^#]")
    set(missing ${expected})
    list(REMOVE_ITEM missing ${files})
    set(unexpected ${files})
    list(REMOVE_ITEM unexpected ${expected})
    foreach(file IN LISTS missing)
        fault("missing: ${file}")
    endforeach()
    foreach(file IN LISTS unexpected)
        fault("not expected: ${file}")
    endforeach()
endmacro()

macro(fail_on_faults what)
    if(NOT faults STREQUAL "")
        message(FATAL_ERROR "${what} has faults:${faults}")
    endif()
endmacro()
