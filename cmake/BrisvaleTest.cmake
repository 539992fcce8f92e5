# brisvale_add_test(<name> SOURCES <files...> [LIBS <targets...>] [QT])
#
# One test executable from test sources that live beside the code they test,
# registered as one CTest entry: its cases share one process, so a suite's
# fixture is set up once and a run costs one start. QT marks a QtTest
# executable; every test runs on the offscreen platform.
function(brisvale_add_test name)
    if(NOT BRISVALE_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE brisvale_warnings brisvale_test_support ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        BRISVALE_OUTPUT_DIR="${BRISVALE_OUTPUT_DIR}"
        BRISVALE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PRIVATE Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${BRISVALE_TEST_ENVIRONMENT}")
endfunction()
