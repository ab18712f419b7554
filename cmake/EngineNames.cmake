# The library calls the media engine by names that no host would take. The loader looks up what a library imports in
# the whole process, the host's own functions first, so a host with a MediaOpen of its own would otherwise get the
# library's calls of the engine's MediaOpen. For each function that include/tervyn_base/ declares, the engine defines
# TervynBase_<name> beside <name>, and the layers of the library are compiled to call that one. The engine binds its
# own calls of its functions when it is linked. A symbol version would not do in place of the names: the loader lets a
# definition without a version, as a host's is, answer a reference to any version.

file(GLOB engine_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/tervyn_base/*.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${engine_headers})
set(renames "// The engine's own names of the functions of include/tervyn_base/, made by cmake/EngineNames.cmake.\n")
set(aliases "/* The engine's own names of its functions, made by cmake/EngineNames.cmake. */\n")
foreach(header IN LISTS engine_headers)
    file(READ ${header} text)
    string(REGEX MATCHALL "TERVYN_BASE_API[^;(]*\\(" declarations "${text}")
    foreach(declaration IN LISTS declarations)
        string(REGEX REPLACE ".*[^A-Za-z0-9_]([A-Za-z0-9_]+)\\($" "\\1" name "${declaration}")
        string(APPEND renames "#pragma redefine_extname ${name} TervynBase_${name}\n")
        string(APPEND aliases "TervynBase_${name} = ${name};\n")
    endforeach()
endforeach()
set(engine_names_header ${TERVYN_GENERATED_DIR}/engine_names.h)
set(engine_names_script ${TERVYN_GENERATED_DIR}/engine_names.ld)
file(CONFIGURE OUTPUT ${engine_names_header} CONTENT "${renames}")
file(CONFIGURE OUTPUT ${engine_names_script} CONTENT "${aliases}")

# The layers are also those of the libraries that the tests and fuzz targets build, which then call the engine alike.
foreach(layer IN LISTS TERVYN_LAYERS)
    target_compile_options(${layer} PRIVATE -include ${engine_names_header})
endforeach()
target_link_options(TervynBase PRIVATE LINKER:${engine_names_script} LINKER:-Bsymbolic-functions)
set_property(TARGET TervynBase APPEND PROPERTY LINK_DEPENDS ${engine_names_script})
