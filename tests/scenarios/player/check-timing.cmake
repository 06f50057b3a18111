# SPDX-License-Identifier: GPL-3.0-or-later
# Plays SCENARIO with --timing and checks what it proves on virtual time: the scenario
# passes and its steps ran at least 90,000 ticks of the main window's timer. How long they
# took in real time is a figure of the benchmark (bench/run.py), not a verdict here.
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
set(ticks ${CMAKE_MATCH_3})
if(ticks LESS 90000)
    message(FATAL_ERROR "expected at least 90000 ticks, found ${ticks}")
endif()
