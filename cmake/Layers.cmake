# A source folder is one object library; the shared libraries are put together from those.

set(TERVYN_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

# Embeds the shaders and scripts of a folder, and the given files: "<folder>/embedded.h" declares a constant for each.
function(tervyn_embed folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.glsl ${folder}/*.js)
    list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
    list(APPEND files ${ARGN})
    if(NOT files)
        return()
    endif()
    set(stem ${TERVYN_GENERATED_DIR}/${folder}/embedded)
    add_custom_command(OUTPUT ${stem}.h ${stem}.cpp
        COMMAND python3 ${PROJECT_SOURCE_DIR}/cmake/embed.py ${stem} ${files}
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed.py
        COMMENT "Embedding the shaders and scripts of ${folder}/")
    add_custom_target(${folder}_embedded DEPENDS ${stem}.h ${stem}.cpp)
    add_dependencies(embedded_files ${folder}_embedded)
    target_sources(${folder} PRIVATE ${stem}.cpp)
endfunction()
add_custom_target(embedded_files)

# tervyn_layer(<folder> [USES <third-party library>...] [EMBEDS <file of the tree>...] [APART <sub-folder>...])
# The sub-folders APART hold programs of their own, which are not part of the layer.
function(tervyn_layer folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;EMBEDS;APART")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    foreach(apart IN LISTS arg_APART)
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${folder}/${apart}/")
    endforeach()
    add_library(${folder} OBJECT ${sources})
    target_include_directories(${folder} PRIVATE ${PROJECT_SOURCE_DIR} ${TERVYN_GENERATED_DIR})
    target_link_libraries(${folder} PUBLIC ${arg_USES})
    add_dependencies(${folder} embedded_files)
    tervyn_embed(${folder} ${arg_EMBEDS})
endfunction()

# tervyn_shared_library(<name> LAYERS <folder>... [EXPORTS <linker version script>])
function(tervyn_shared_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" EXPORTS LAYERS)
    add_library(${name} SHARED)
    target_link_libraries(${name} PRIVATE ${arg_LAYERS})
    target_link_options(${name} PRIVATE LINKER:--as-needed,-z,defs)
    # Threads of ours may outlive a host's dlclose, so the code stays mapped.
    target_link_options(${name} PRIVATE LINKER:-z,nodelete)
    if(arg_EXPORTS)
        target_link_options(${name} PRIVATE LINKER:--version-script=${PROJECT_SOURCE_DIR}/${arg_EXPORTS})
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/${arg_EXPORTS})
    endif()
endfunction()
