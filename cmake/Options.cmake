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

add_compile_options(-Wall -Wextra -Werror -fno-semantic-interposition -fno-math-errno)
# Designated initialisers leave members out on purpose.
add_compile_options(-Wno-missing-field-initializers)
# GCC 12 reports these inside std::string and std::optional where nothing is wrong.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict> $<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized>)

set(TERVYN_SANITIZE "" CACHE STRING "Value of -fsanitize=, or empty")
if(TERVYN_SANITIZE)
    add_compile_options(-fsanitize=${TERVYN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TERVYN_SANITIZE})
    # Every program carries the suppressions, so that it behaves the same however it is started.
    add_library(sanitizer_defaults INTERFACE)
    target_sources(sanitizer_defaults INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_SOURCE_DIR}/tests/support/sanitizer_defaults.c>)
    link_libraries(sanitizer_defaults)
endif()

include_directories(${PROJECT_SOURCE_DIR}/include)
