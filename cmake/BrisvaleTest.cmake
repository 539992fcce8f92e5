# brisvale_add_test(<name> SOURCES <files...> [LIBS <targets...>] [QT])
#
# One test executable from test sources that live beside the code they test.
# GoogleTest executables have each test registered with CTest; QT marks a
# QtTest executable, registered as one test and run on the offscreen platform.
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
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()
