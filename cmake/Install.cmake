# The library finds its modules, model and resources beside itself, so all of them get a folder of their own.
# The installed tree can be moved as a whole.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(TERVYN_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tervyn)
set(TERVYN_INSTALL_PACKAGESDIR ${CMAKE_INSTALL_DATADIR}/tervyn/packages)

install(TARGETS Tervyn TervynBase Lenvix QZExif LIBRARY DESTINATION ${TERVYN_INSTALL_LIBDIR})
# libTervynBase starts its filter worker from its own folder.
install(TARGETS tervyn-filter-worker RUNTIME DESTINATION ${TERVYN_INSTALL_LIBDIR})
install(TARGETS Mattora LIBRARY DESTINATION ${TERVYN_INSTALL_LIBDIR}/Ossavel)
install(FILES ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/face_small.dat DESTINATION ${TERVYN_INSTALL_LIBDIR})
install(DIRECTORY resource DESTINATION ${TERVYN_INSTALL_LIBDIR})
install(DIRECTORY examples/packages DESTINATION ${CMAKE_INSTALL_DATADIR}/tervyn)
install(DIRECTORY include/tervyn TYPE INCLUDE)
install(FILES include/tervyn.h TYPE INCLUDE)
# For those who write a module of their own; the rest of include/tervyn_base/ is between the library and its engine.
install(FILES include/tervyn_base/modules.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tervyn_base)

foreach(folder INCLUDEDIR LIBDIR DATADIR)
    file(RELATIVE_PATH PC_${folder} ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_${folder}})
    string(REGEX REPLACE "/$" "" PC_${folder} ${PC_${folder}})
endforeach()
configure_file(cmake/tervyn.pc.in tervyn.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tervyn.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# For hosts that build with CMake.
set(TERVYN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tervyn)
configure_package_config_file(cmake/TervynConfig.cmake.in TervynConfig.cmake
                              INSTALL_DESTINATION ${TERVYN_INSTALL_CMAKEDIR}
                              PATH_VARS CMAKE_INSTALL_INCLUDEDIR TERVYN_INSTALL_LIBDIR TERVYN_INSTALL_PACKAGESDIR)
write_basic_package_version_file(TervynConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TervynConfig.cmake ${PROJECT_BINARY_DIR}/TervynConfigVersion.cmake
        DESTINATION ${TERVYN_INSTALL_CMAKEDIR})
