# The library looks for resource/ beside itself.

file(GLOB_RECURSE resources RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS resource/*)
set(copies)
foreach(resource IN LISTS resources)
    set(copy ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${resource})
    add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${resource} ${copy}
        DEPENDS ${PROJECT_SOURCE_DIR}/${resource}
        COMMENT "Copying ${resource}")
    list(APPEND copies ${copy})
endforeach()

# Whatever the library loads at run time: resources, modules and models.
add_custom_target(runtime_files DEPENDS ${copies})
add_dependencies(Tervyn runtime_files)
