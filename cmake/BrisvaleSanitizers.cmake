# BRISVALE_SANITIZE builds every target of the project with AddressSanitizer
# and UndefinedBehaviorSanitizer. Undefined behaviour is not recovered from:
# the program ends at the first report, so a test that meets one fails.
option(BRISVALE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(BRISVALE_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "BRISVALE_SANITIZE needs GCC or Clang")
    endif()
    # Global, so that the libraries, programs, tests and benchmarks all carry
    # it: a library built without it would hide its faults from the tests.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
