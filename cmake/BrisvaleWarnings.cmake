# Warnings for every target of the project.
add_library(brisvale_warnings INTERFACE)
target_compile_options(brisvale_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
