# Run after the test program is built: lists its GoogleTest suites and writes one CTest entry per
# suite into CTEST_FILE, so that a suite's cases share one process (a start of the sanitizer build
# costs about half a second before its first test line).
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, TEST_DATA (the stand-in game folder of the test_data
# fixture), DRAWN_CELLS (the folder of the drawn-cell record, fixture drawn_cells), SUITE_TIMEOUT, EXCLUDE_SUITES (suites with an entry of their own, separated by commas).
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...) in script mode
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 "${TEST_EXECUTABLE}"
                        --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
    # Suite lines start in column 0 and end with a dot ("Suite." or "Prefix/Suite."), cases are
    # indented below them.
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
        list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(REMOVE_DUPLICATES suites)
string(REPLACE "," ";" EXCLUDE_SUITES "${EXCLUDE_SUITES}")

set(out "# Written by AddTestSuites.cmake after each build of the test program.\n")
foreach(suite IN LISTS suites)
    if(suite IN_LIST EXCLUDE_SUITES)
        continue()
    endif()
    # Instantiated suites ("Cases/LaserScale") keep their name with the slash as an underscore;
    # played-through suites keep the playthrough_ prefix that scripts look for.
    string(REPLACE "/" "_" name "${suite}")
    if(name MATCHES "Playthrough")
        string(TOLOWER "${name}" lower)
        set(name "playthrough_${lower}")
    endif()
    string(APPEND out "add_test([=[${name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND out "set_tests_properties([=[${name}]=] PROPERTIES TIMEOUT ${SUITE_TIMEOUT} "
                      "FIXTURES_REQUIRED [=[test_data;drawn_cells]=] "
                      "ENVIRONMENT [=[OSTREVANE_TEST_DATA=${TEST_DATA};OSTREVANE_DRAWN_CELLS=${DRAWN_CELLS}]=] "
                      "LABELS unit)\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${out}")
