# The program that runs the filter chains of hosts' texts (engine/worker/). libTervynBase starts it from its own folder,
# so it is built into the folder of the libraries and installed beside them.

add_executable(tervyn-filter-worker
    engine/worker/main.cpp
    engine/base/av.cpp
    engine/base/chain_graph.cpp
    engine/base/failure.cpp
    engine/base/frame_transfer.cpp
    engine/base/engine_log.cpp
    platform/confinement.cpp
    platform/message_socket.cpp
    platform/shared_memory.cpp
    platform/text.cpp)
target_include_directories(tervyn-filter-worker PRIVATE ${PROJECT_SOURCE_DIR} ${TERVYN_GENERATED_DIR})
target_link_libraries(tervyn-filter-worker PRIVATE PkgConfig::FFMPEG)
target_link_options(tervyn-filter-worker PRIVATE LINKER:--as-needed)
set_target_properties(tervyn-filter-worker PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
add_dependencies(TervynBase tervyn-filter-worker)
