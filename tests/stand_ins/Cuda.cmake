# Two libraries that call themselves libcuda.so.1: one with every entry point, one with only those that frames use.

function(tervyn_cuda_stand_in name define)
    add_library(${name} MODULE ${CMAKE_CURRENT_LIST_DIR}/cuda_driver.cpp)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE PkgConfig::GLES)
    target_link_options(${name} PRIVATE LINKER:-soname,libcuda.so.1)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    target_compile_definitions(pipeline_tests PRIVATE ${define}="$<TARGET_FILE:${name}>")
    add_dependencies(pipeline_tests ${name})
endfunction()

tervyn_cuda_stand_in(cuda_stand_in TERVYN_CUDA_STAND_IN)
tervyn_cuda_stand_in(incomplete_cuda_stand_in TERVYN_INCOMPLETE_CUDA_STAND_IN)

file(READ ${PROJECT_SOURCE_DIR}/pipeline/cuda/cuda_entry_points.h required)
file(READ ${CMAKE_CURRENT_LIST_DIR}/cuda_driver.cpp defined)
string(REGEX MATCHALL "cu[A-Z][A-Za-z0-9_]+" required "${required}")
string(REGEX MATCHALL "cu[A-Z][A-Za-z0-9_]+" defined "${defined}")
list(REMOVE_ITEM required ${defined})
foreach(entry_point IN LISTS required)
    target_link_options(cuda_stand_in PRIVATE LINKER:--defsym=${entry_point}=standInUnused)
endforeach()
