# SPDX-License-Identifier: GPL-3.0-or-later
# A printed seed replays: the same seed plays the same steps, run after run.
foreach(run IN ITEMS first second)
    execute_process(COMMAND ${RANDOM} --seed ${SEED} --sessions 1 --steps 400 --trace
        OUTPUT_VARIABLE ${run} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "velanto-random --seed ${SEED} failed (${status}):\n${${run}}")
    endif()
endforeach()
# The steps only: the closing line also tells how long the run took.
foreach(run IN ITEMS first second)
    string(REGEX MATCHALL "(^|\n)[0-9]+: [^\n]*" ${run}_steps "${${run}}")
endforeach()
if(NOT first_steps STREQUAL second_steps)
    message(FATAL_ERROR "seed ${SEED} played two different sessions:\n${first}\n---\n${second}")
endif()
list(LENGTH first_steps count)
if(count LESS 50)
    message(FATAL_ERROR "seed ${SEED} played only ${count} steps:\n${first}")
endif()
