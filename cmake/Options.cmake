# Language levels, warnings, sanitizers and where the build puts things.

set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH $ORIGIN)

# The code is held to GCC's warnings; the fuzz build's clang has others of its own.
option(TERVYN_WARNINGS_AS_ERRORS "Fail the build on a warning" ON)
add_compile_options(-Wall -Wextra $<$<BOOL:${TERVYN_WARNINGS_AS_ERRORS}>:-Werror> -fno-semantic-interposition
                    -fno-math-errno)
# Designated initialisers leave members out on purpose.
add_compile_options(-Wno-missing-field-initializers)
# GCC 12 reports these inside std::string and std::optional where nothing is wrong.
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-restrict> $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-maybe-uninitialized>)

set(TERVYN_SANITIZE "" CACHE STRING "Value of -fsanitize=, or empty")
if(TERVYN_SANITIZE)
    add_compile_options(-fsanitize=${TERVYN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TERVYN_SANITIZE})
    # Every program carries the suppressions, so that it behaves the same however it is started.
    add_library(sanitizer_defaults INTERFACE)
    target_sources(sanitizer_defaults INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_SOURCE_DIR}/tests/support/sanitizer_defaults.c>)
    link_libraries(sanitizer_defaults)
    if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
        # Clang links its static runtime into programs only; the shared libraries need the shared one.
        add_link_options(-shared-libsan)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir OUTPUT_VARIABLE sanitizer_runtime_dir
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        list(APPEND CMAKE_BUILD_RPATH ${sanitizer_runtime_dir})
    endif()
endif()

option(TERVYN_BUILD_FUZZERS "Build the fuzz targets; needs clang" OFF)
if(TERVYN_BUILD_FUZZERS)
    # Every object reports its coverage; only the targets link the fuzzer's own main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

include_directories(${PROJECT_SOURCE_DIR}/include)
