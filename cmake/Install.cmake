# The library finds its modules, model and resources beside itself, so all of them get a folder of their own.
# The installed tree can be moved as a whole.

include(GNUInstallDirs)
set(TERVYN_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tervyn)

install(TARGETS Tervyn TervynBase Lenvix QZExif LIBRARY DESTINATION ${TERVYN_INSTALL_LIBDIR})
install(TARGETS Mattora LIBRARY DESTINATION ${TERVYN_INSTALL_LIBDIR}/Ossavel)
install(FILES ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/face_small.dat DESTINATION ${TERVYN_INSTALL_LIBDIR})
install(DIRECTORY resource DESTINATION ${TERVYN_INSTALL_LIBDIR})
install(DIRECTORY examples/packages DESTINATION ${CMAKE_INSTALL_DATADIR}/tervyn)
install(DIRECTORY include/tervyn TYPE INCLUDE)
install(FILES include/tervyn.h TYPE INCLUDE)

foreach(folder INCLUDEDIR LIBDIR DATADIR)
    file(RELATIVE_PATH PC_${folder} ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_${folder}})
    string(REGEX REPLACE "/$" "" PC_${folder} ${PC_${folder}})
endforeach()
configure_file(cmake/tervyn.pc.in tervyn.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tervyn.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
