# Installation and the Debian package: the window (xolrc), the command-line tool
# (xolrc-cli), the desktop entry, the hicolor icon and the AppStream metadata.
# `cmake --install <build>` installs them; `cpack` in the build folder makes the .deb.
include(GNUInstallDirs)

foreach(program IN ITEMS xolrc xolrc-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(UNIX AND TARGET xolrc)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/xolrc.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icon/xolrc.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/io.github.yastrel.xolrc.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_PACKAGE_NAME xolrc)
set(CPACK_PACKAGE_VENDOR "Yastrel")
set(CPACK_PACKAGE_CONTACT "Yastrel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Create a VEQ program that runs a non-XOL program")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "XOL Run Create writes run programs for the VEQ run-time: 3,773-byte compiled VEQ programs "
       "that start one program outside the XOL system with a given command line. It comes as a "
       "window (xolrc) and a command-line tool (xolrc-cli).")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The Qt and C++ library dependencies, read from the programs themselves.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
