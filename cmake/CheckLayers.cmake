# Checks the dependencies of src/ (run with cmake -DSOURCE_DIR=<src> -P): a
# source of the program may include only its own layer and the layers the
# table below allows it, and the core (every layer outside a ui/ folder)
# never includes Qt. Each library links exactly the layers of this table, so
# the table is the program's dependency graph as the code has it. SQLite's
# header belongs to db alone: the layers above reach the file through the
# access layer's types. Tests may reach anywhere, since they assemble what
# they check; app/main.cpp and cli/main.cpp are the programs themselves.
#
# layer: the layers its sources may include
set(allowed
    "common:"
    "db:common"
    "series:common db"
    "summary:common db series"
    "import:common db summary"
    "demo:common import"
    "graph:common db series"
    "store:common db import series summary"
    "detail:common db graph series summary"
    "app:common import"
    "cli:common db demo detail graph series summary"
    "common/ui:"
    "series/ui:common common/ui series store"
    "import/ui:common common/ui import"
    "detail/ui:common common/ui db detail graph series store summary"
    "graph/ui:common common/ui graph series series/ui store"
    "app/ui:app common common/ui db detail/ui graph graph/ui import import/ui series series/ui store")

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(layers "")
foreach(entry IN LISTS allowed)
    string(REGEX REPLACE ":.*" "" layer "${entry}")
    string(REGEX REPLACE "^[^:]*:" "" below "${entry}")
    separate_arguments(below)
    list(APPEND layers ${layer})
    set(allowed_${layer} ${below})
endforeach()

# The layer of a path under src/: its folder, or its folder's ui/ folder.
function(layer_of relative out)
    set(found "")
    if(relative MATCHES "^([a-z]+)/ui/")
        set(found "${CMAKE_MATCH_1}/ui")
    elseif(relative MATCHES "^([a-z]+)/")
        set(found "${CMAKE_MATCH_1}")
    endif()
    if(NOT found IN_LIST layers)
        set(found "")
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
    if(source MATCHES "Test\\.cpp$" OR source MATCHES "Fixture\\.h$" OR source STREQUAL "app/main.cpp"
       OR source STREQUAL "cli/main.cpp")
        continue()
    endif()
    layer_of("${source}" own)
    if(own STREQUAL "")
        list(APPEND faults "${source}: in no layer")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include [<\"]")
    foreach(line IN LISTS includes)
        if(line MATCHES "^#include <Q" AND NOT own MATCHES "/ui$")
            list(APPEND faults "${source}: the core includes Qt (${line})")
        elseif(line MATCHES "^#include <sqlite3.h>" AND NOT own STREQUAL "db")
            list(APPEND faults "${source}: only db may include SQLite (${line})")
        elseif(line MATCHES "^#include \"([^\"]+)\"")
            layer_of("${CMAKE_MATCH_1}" target)
            if(NOT target STREQUAL "" AND NOT target STREQUAL own AND NOT target IN_LIST allowed_${own})
                list(APPEND faults "${source}: ${own} may not include ${target} (${line})")
            endif()
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layer faults:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "The layers hold in ${count} sources")
