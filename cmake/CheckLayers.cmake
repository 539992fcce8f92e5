# Checks the layers of src/ (run with cmake -DSOURCE_DIR=<src> -P): a source
# of the program may include only its own layer and the layers below it, and
# the core never includes Qt. Tests may reach upwards, since they assemble
# what they check; app/main.cpp is the program itself and may use Qt.
#
# Layers, lowest first; the windows sit on the whole core.
set(layers
    common db series summary import demo graph store detail app cli
    common/ui series/ui import/ui detail/ui graph/ui app/ui)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

function(layer_of relative out)
    set(rank -1)
    set(i 0)
    foreach(layer IN LISTS layers)
        string(LENGTH "${layer}/" n)
        string(SUBSTRING "${relative}" 0 ${n} head)
        if(head STREQUAL "${layer}/")
            # The longest match wins: graph/ui/ is graph/ui, not graph.
            string(SUBSTRING "${relative}" ${n} -1 rest)
            if(NOT rest MATCHES "^ui/")
                set(rank ${i})
            endif()
        endif()
        math(EXPR i "${i} + 1")
    endforeach()
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
    if(source MATCHES "Test\\.cpp$" OR source STREQUAL "app/main.cpp")
        continue()
    endif()
    layer_of("${source}" own)
    if(own EQUAL -1)
        list(APPEND faults "${source}: in no layer")
        continue()
    endif()
    list(GET layers ${own} ownName)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include [<\"]")
    foreach(line IN LISTS includes)
        if(line MATCHES "^#include <Q" AND NOT ownName MATCHES "/ui$")
            list(APPEND faults "${source}: the core includes Qt (${line})")
        elseif(line MATCHES "^#include \"([^\"]+)\"")
            layer_of("${CMAKE_MATCH_1}" target)
            if(target GREATER own)
                list(APPEND faults "${source}: includes upwards (${line})")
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
