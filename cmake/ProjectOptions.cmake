# Compiler settings shared by every target of the project.

# A compiler cache, where there is one, makes the second of the test script's builds and every
# rebuild after a small change cheap.
find_program(MIRAVESK_CCACHE ccache)
if(MIRAVESK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${MIRAVESK_CCACHE})
endif()
add_library(miravesk_options INTERFACE)
add_library(Miravesk::options ALIAS miravesk_options)

target_compile_options(miravesk_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
# clang's -Wconversion also warns of sign changes, which g++'s does not: both compilers hold the
# code to the same warnings.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(miravesk_options INTERFACE -Wno-sign-conversion)
endif()
if(MIRAVESK_WARNINGS_AS_ERRORS)
    target_compile_options(miravesk_options INTERFACE -Werror)
endif()

if(MIRAVESK_SANITIZE)
    target_compile_options(miravesk_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(miravesk_options INTERFACE -fsanitize=address,undefined)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# A static library that goes into a module (miravesk-recode's) as well as into programs: built
# position-independent, its functions still inlining into each other as in a program.
function(miravesk_linked_into_modules target)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    endif()
endfunction()
