# SPDX-License-Identifier: GPL-3.0-or-later
# The tests run side by side, several for each of the machine's cores: a test of the real
# program spends most of its time waiting for the program to draw or for speech to play.
# The sanitizer tests run three per core (at least six): on two cores, two per core left a
# quarter of the processors idle through them, and three took them from 186 s to 124 s.
# The plain tests run two per core (at least four): the test command builds the sanitizer
# build beside them, on what they leave idle, and three per core starved that build until
# after them. CTest's test presets take only a fixed job count, so the configure step writes
# the machine's share of processors into a CTest resource file, test-cpus.json in the build tree,
# which the test presets name; every test takes its PROCESSORS (1 unless it says more) from
# it. nproc counts the processors this process may run on (taskset, a container's limit).
execute_process(COMMAND nproc OUTPUT_VARIABLE VELANTO_CORES OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE VELANTO_NPROC_STATUS ERROR_QUIET)
if(NOT VELANTO_NPROC_STATUS EQUAL 0 OR NOT VELANTO_CORES MATCHES "^[0-9]+$")
    cmake_host_system_information(RESULT VELANTO_CORES QUERY NUMBER_OF_LOGICAL_CORES)
endif()
if(VELANTO_SANITIZE)
    set(VELANTO_TESTS_PER_CORE 3)
else()
    set(VELANTO_TESTS_PER_CORE 2)
endif()
# Never fewer than two cores' worth, on a machine or a container that gives one.
set(VELANTO_TEST_CORES ${VELANTO_CORES})
if(VELANTO_TEST_CORES LESS 2)
    set(VELANTO_TEST_CORES 2)
endif()
math(EXPR VELANTO_TEST_CPUS "${VELANTO_TESTS_PER_CORE} * ${VELANTO_TEST_CORES}")
message(STATUS "Tests run ${VELANTO_TEST_CPUS} processors' worth at once (${VELANTO_CORES} cores)")
file(WRITE ${PROJECT_BINARY_DIR}/test-cpus.json
    "{\"version\": {\"major\": 1, \"minor\": 0},\n"
    " \"local\": [{\"cpus\": [{\"id\": \"0\", \"slots\": ${VELANTO_TEST_CPUS}}]}]}\n")

function(velanto_take_test_cpus)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} PROCESSORS processors)
        if(NOT processors)
            set(processors 1)
        endif()
        get_test_property(${test} RESOURCE_GROUPS groups)
        if(NOT groups)
            set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "cpus:${processors}")
        endif()
    endforeach()
endfunction()

# velanto_tests_take_cpus(): every test of the calling directory, also those added after
# this call, takes its share of the processors when the directory is done.
macro(velanto_tests_take_cpus)
    cmake_language(DEFER CALL velanto_take_test_cpus)
endmacro()

# The tests' runtime directory (XDG_RUNTIME_DIR, set by the test presets): the programs the
# tests start on Qt's offscreen platform put what they keep there, in the build tree,
# instead of a /tmp/runtime-USER of their own that would outlive the run. The real-window
# tests make one of their own for each run.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/test-runtime)
file(CHMOD ${PROJECT_BINARY_DIR}/test-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
    OWNER_EXECUTE)
