set(HOME_SANITIZE "" CACHE STRING "Sanitizers to build with, as given to -fsanitize=")
option(HOME_FUZZ "Build the libFuzzer target bench/panel_fuzz.cpp; needs clang" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
# CI builds with GCC and keeps it free of warnings; the fuzz build's clang sees a few more, which need not stop it.
if(NOT HOME_FUZZ)
    set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wformat=2 -Wnon-virtual-dtor -Woverloaded-virtual)
# Rows of a table name only the fields that differ from the defaults.
add_compile_options(-Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports overlapping copies inside std::string that cannot happen (GCC bug 105329).
    add_compile_options(-Wno-restrict)
endif()

if(HOME_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "HOME_FUZZ needs clang, whose libFuzzer it links")
    endif()
    # Every library feeds the fuzzer its coverage; only the fuzzer's program links libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(HOME_SANITIZE)
    add_compile_options(-fsanitize=${HOME_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${HOME_SANITIZE})
endif()
