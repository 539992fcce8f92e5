# One golden case of the whole chain (run with cmake -P): a demo agenda
# written for a fixed day, imported by the tool with the full rebuild, and
# the period table of a few dates and period kinds, compared with the
# checked-in expected output. A change anywhere from the demo writer through
# the xBase reader, the import and the summary engine to the series values
# shows as one readable diff. With BRISVALE_UPDATE_GOLDEN=1 in the
# environment the expected file is written anew instead.
#
# Variables: TOOL (brisvale-cli), WORK (a scratch folder), EXPECTED (the
# checked-in file), TODAY, DOCUMENTS, SEED, and DATES (a list of
# DATE:PERIOD pairs).
foreach(var TOOL WORK EXPECTED TODAY DOCUMENTS SEED DATES)
    if(NOT DEFINED ${var})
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
run_tool(ignored demo ${WORK}/Agenda.001 --documents ${DOCUMENTS} --seed ${SEED} --today ${TODAY} --years 2)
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
