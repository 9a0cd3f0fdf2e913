# Included by ctest (not by the build): one test per gtest suite of a test
# program. The listing is made again only when the program is newer than it.
if(NOT EXISTS "${KESTROVA_TEST_EXE}")
    add_test(${KESTROVA_TEST_LABEL}.NOT_BUILT "${KESTROVA_TEST_EXE}")
    return()
endif()
if(NOT EXISTS "${KESTROVA_TEST_LISTING}" OR "${KESTROVA_TEST_EXE}" IS_NEWER_THAN "${KESTROVA_TEST_LISTING}")
    execute_process(COMMAND "${KESTROVA_TEST_EXE}" --gtest_list_tests
        WORKING_DIRECTORY "${KESTROVA_TEST_DIR}"
        OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
    if(NOT status EQUAL 0)
        # A program that cannot even list its tests fails as one test that says so.
        set(lines "add_test(${KESTROVA_TEST_LABEL}.LISTING_FAILED \"${KESTROVA_TEST_EXE}\" --gtest_list_tests)\n")
    else()
        set(lines "")
        string(REPLACE "\n" ";" rows "${listing}")
        foreach(row IN LISTS rows)
            # Suites start in the first column ("Name." or "Prefix/Name.  # TypeParam ...").
            if(row MATCHES "^([^ #][^ ]*)\\.")
                set(suite "${CMAKE_MATCH_1}")
                string(APPEND lines
                    "add_test([==[${KESTROVA_TEST_LABEL}.${suite}]==] [==[${KESTROVA_TEST_EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
                    "set_tests_properties([==[${KESTROVA_TEST_LABEL}.${suite}]==] PROPERTIES LABELS ${KESTROVA_TEST_LABEL} WORKING_DIRECTORY [==[${KESTROVA_TEST_DIR}]==])\n")
            endif()
        endforeach()
    endif()
    file(WRITE "${KESTROVA_TEST_LISTING}" "${lines}")
endif()
include("${KESTROVA_TEST_LISTING}")
