# SPDX-License-Identifier: GPL-3.0-or-later
# Plays SCENARIO with --timing and checks that its steps took less than LIMIT_MS.
execute_process(COMMAND ${PLAYER} --timing ${SCENARIO}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "expected the scenario to pass, found exit status ${status}")
endif()
if(NOT errors MATCHES "steps ([0-9.]+) ms, waits ([0-9.]+) ms, ([0-9]+) ticks")
    message(FATAL_ERROR "expected the player's timing line, found none")
endif()
set(steps ${CMAKE_MATCH_1})
set(ticks ${CMAKE_MATCH_3})
string(REGEX REPLACE "\\..*" "" whole "${steps}")
if(ticks LESS 90000)
    message(FATAL_ERROR "expected at least 90000 ticks, found ${ticks}")
endif()
if(NOT whole LESS LIMIT_MS)
    message(FATAL_ERROR "expected ${ticks} ticks in less than ${LIMIT_MS} ms, found ${steps} ms")
endif()
