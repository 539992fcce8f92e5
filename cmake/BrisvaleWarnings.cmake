# Warnings for every target of the project.
add_library(brisvale_warnings INTERFACE)
target_compile_options(brisvale_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)

# CI builds with warnings as errors, so a warning never lands; a developer's
# build only shows them.
option(BRISVALE_WERROR "Treat compiler warnings as errors" OFF)
if(BRISVALE_WERROR)
    target_compile_options(brisvale_warnings INTERFACE -Werror)
endif()
