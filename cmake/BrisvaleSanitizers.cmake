# BRISVALE_SANITIZE builds every target of the project with AddressSanitizer
# and UndefinedBehaviorSanitizer. Undefined behaviour is not recovered from:
# the program ends at the first report, so a test that meets one fails.
#
# BRISVALE_FUZZ (Clang only) makes the targets in fuzz/ libFuzzer programs.
# It turns the sanitizers on and instruments every target for libFuzzer's
# coverage, which must happen here, before the libraries are defined.
option(BRISVALE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(BRISVALE_FUZZ "Build the fuzz targets with libFuzzer (Clang only)" OFF)

# What every test is run with: under the sanitizers, leaks of system
# libraries (cmake/lsan.supp) are not the program's.
set(BRISVALE_TEST_ENVIRONMENT "")

set(BRISVALE_LIBFUZZER OFF)
if(BRISVALE_FUZZ)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set(BRISVALE_LIBFUZZER ON)
    else()
        message(WARNING "BRISVALE_FUZZ needs Clang; the fuzz targets only run their seed corpus")
    endif()
endif()

if(BRISVALE_SANITIZE OR BRISVALE_LIBFUZZER)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "BRISVALE_SANITIZE needs GCC or Clang")
    endif()
    # Global, so that the libraries, programs, tests and benchmarks all carry
    # it: a library built without it would hide its faults from the tests.
    set(BRISVALE_SANITIZERS address,undefined)
    if(BRISVALE_LIBFUZZER)
        # Coverage for libFuzzer in every target; the link adds the runtime
        # without libFuzzer's main, so the tests still link as programs.
        string(APPEND BRISVALE_SANITIZERS ",fuzzer-no-link")
    endif()
    add_compile_options(-fsanitize=${BRISVALE_SANITIZERS} -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${BRISVALE_SANITIZERS})
    set(BRISVALE_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp"
        "UBSAN_OPTIONS=print_stacktrace=1")
endif()
