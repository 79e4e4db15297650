# The one helper that registers a test executable. Every test runs with the offscreen
# platform so that widget tests need no display.
function(luvora_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    luvora_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} luvora_test_support GTest::gtest GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUVORA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;LUVORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TIMEOUT 600)
endfunction()
