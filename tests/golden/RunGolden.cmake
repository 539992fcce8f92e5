# One golden case of the whole chain (run with cmake -P): a demo agenda
# written for a fixed day, or an agenda written by hand, imported by the tool with the full rebuild, and
# the period table of a few dates and period kinds, compared with the
# checked-in expected output. A change anywhere from the demo writer through
# the xBase reader, the import and the summary engine to the series values
# shows as one readable diff. With BRISVALE_UPDATE_GOLDEN=1 in the
# environment the expected file is written anew instead.
#
# Variables: TOOL (brisvale-cli), WORK (a scratch folder), EXPECTED (the
# checked-in file), DATES (a list of DATE:PERIOD pairs), and either TODAY,
# DOCUMENTS and SEED for a demo agenda, or FIXTURE (a hand-written agenda)
# with WRITER (the program that turns it into Money's files).
set(required TOOL WORK EXPECTED DATES)
if(FIXTURE)
    list(APPEND required WRITER)
else()
    list(APPEND required TODAY DOCUMENTS SEED)
endif()
foreach(var IN LISTS required)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

function(run_tool out)
    execute_process(COMMAND ${TOOL} ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "brisvale-cli ${ARGN} ended with ${status}:\n${errors}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(FIXTURE)
    execute_process(COMMAND ${WRITER} ${FIXTURE} ${WORK}/Agenda.001 RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The agenda ${FIXTURE} could not be written:\n${errors}")
    endif()
else()
    run_tool(ignored demo ${WORK}/Agenda.001 --documents ${DOCUMENTS} --seed ${SEED} --today ${TODAY} --years 2)
endif()
run_tool(ignored init ${WORK}/Brisvale.mdb)
run_tool(ignored import ${WORK}/Brisvale.mdb ${WORK}/Agenda.001)

set(actual "")
foreach(pair IN LISTS DATES)
    string(REPLACE ":" ";" parts "${pair}")
    list(GET parts 0 date)
    list(GET parts 1 period)
    run_tool(table table ${WORK}/Brisvale.mdb --date ${date} --period ${period})
    string(APPEND actual "# table --date ${date} --period ${period}\n${table}\n")
endforeach()
file(WRITE ${WORK}/actual.txt "${actual}")

if("$ENV{BRISVALE_UPDATE_GOLDEN}" STREQUAL "1")
    file(WRITE ${EXPECTED} "${actual}")
    message(STATUS "Wrote ${EXPECTED}")
    return()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${WORK}/actual.txt RESULT_VARIABLE differs)
if(differs)
    execute_process(COMMAND diff -u ${EXPECTED} ${WORK}/actual.txt OUTPUT_VARIABLE diff)
    message(FATAL_ERROR "The output differs from ${EXPECTED}:\n${diff}")
endif()
