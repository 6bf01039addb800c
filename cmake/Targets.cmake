# A target is a set of folders: every .cpp file directly in one of them belongs to it.
function(home_sources result)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# home_library(<name> FOLDERS <folder>... [EXCEPT <regex>] [PUBLIC <library>...] [PRIVATE <library>...])
# Headers are included by their path from the calling folder.
function(home_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCEPT" "FOLDERS;PUBLIC;PRIVATE")
    home_sources(sources ${arg_FOLDERS})
    if(arg_EXCEPT)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCEPT})
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# What the tests' processes get in their environment.
set(home_test_environment "")
if(HOME_SANITIZE MATCHES "address")
    # GCC 12's leak checker guesses the bounds of a dynamic TLS block (the module's thread_locals, once dlopen'd) from
    # the 16 bytes before it whenever the block starts 16 bytes into a page. Under its own allocator those bytes are a
    # chunk header, so about one process in 256 scans from a tiny address and dies after its test has passed. Without
    # the interception the block counts as a root for being allocated by the dynamic linker, so leaks still show.
    list(APPEND home_test_environment "ASAN_OPTIONS=intercept_tls_get_addr=0")
elseif(HOME_SANITIZE MATCHES "thread")
    list(APPEND home_test_environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
endif()

# home_test(<name> FOLDERS <folder>... LIBRARIES <library>...)
# Each test case runs in a process of its own: CTest starts one for each, and the program's main (support/test_main.cpp)
# does the same when it is run by hand with more than one test selected.
function(home_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LIBRARIES")
    home_sources(sources ${arg_FOLDERS})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} home_test_support home_test_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES TIMEOUT 180 ENVIRONMENT "${home_test_environment}")
endfunction()
