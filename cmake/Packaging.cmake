# Installation and the Windows packages. On Linux, `cmake --install` puts in place the window
# (xolrc), the command-line tool (xolrc-cli), their man pages, the bash completion, the desktop
# entry, the hicolor icons and the AppStream metadata; debian/ packs them into the .deb
# (dpkg-buildpackage). On Windows: XOLRC.exe, xolrc-cli.exe, the licence and the readme, packed
# into a portable ZIP and an NSIS installer by `cpack` in the build folder.
include(GNUInstallDirs)
option(XOLRC_PACKAGE "Install the files the packages hold beside the programs: icons, man pages" ON)

set(xolrc_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(xolrc_packaging_out ${CMAKE_BINARY_DIR}/packaging)
# The package's contact, in the domain of the AppStream id io.github.yastrel.xolrc.
set(XOLRC_MAINTAINER "Yastrel <xolrc@yastrel.github.io>")

if(WIN32)
  # Both programs at the top of the ZIP and of the installation folder.
  foreach(program IN ITEMS XOLRC xolrc-cli)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION .)
    endif()
  endforeach()
  # Text files for Windows users in CRLF, so that every Notepad shows their lines.
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${xolrc_packaging_out}/LICENSE.txt COPYONLY)
  configure_file(${xolrc_packaging}/windows/README.txt.in ${xolrc_packaging_out}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  file(READ ${xolrc_packaging_out}/LICENSE.txt xolrc_licence_text)
  string(REPLACE "\r\n" "\n" xolrc_licence_text "${xolrc_licence_text}")
  string(REPLACE "\n" "\r\n" xolrc_licence_text "${xolrc_licence_text}")
  file(WRITE ${xolrc_packaging_out}/LICENSE.txt "${xolrc_licence_text}")
  install(FILES ${xolrc_packaging_out}/LICENSE.txt ${xolrc_packaging_out}/README.txt
          DESTINATION .)
  include(${PROJECT_SOURCE_DIR}/cmake/WindowsInstaller.cmake)
else()
  # The programs go in unstripped: the distribution's packaging strips them (dh_strip keeps
  # the debug symbols apart), compresses the man pages and adds the copyright and changelog.
  foreach(program IN ITEMS xolrc xolrc-cli)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()
  # The files around the programs; a build that only runs the window goes without them.
  if(NOT XOLRC_PACKAGE)
    return()
  endif()

  if(TARGET xolrc)
    install(FILES ${xolrc_packaging}/man/xolrc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  if(TARGET xolrc-cli)
    install(FILES ${xolrc_packaging}/man/xolrc-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${xolrc_packaging}/bash-completion/xolrc-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  endif()

  if(TARGET xolrc)
    install(FILES ${xolrc_packaging}/xolrc.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${xolrc_packaging}/io.github.yastrel.xolrc.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The desktop icons, rendered from the one source picture.
    find_program(XOLRC_RSVG_CONVERT rsvg-convert REQUIRED)
    set(XOLRC_ICON_SIZES 16 24 32 48 64 128 256)
    set(xolrc_icons "")
    foreach(size IN LISTS XOLRC_ICON_SIZES)
      set(icon ${xolrc_packaging_out}/icons/${size}x${size}/xolrc.png)
      add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${xolrc_packaging_out}/icons/${size}x${size}
        COMMAND ${XOLRC_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon}
                ${xolrc_packaging}/icon/xolrc.svg
        DEPENDS ${xolrc_packaging}/icon/xolrc.svg
        VERBATIM)
      list(APPEND xolrc_icons ${icon})
      install(FILES ${icon}
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${xolrc_packaging}/icon/xolrc.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    add_custom_target(xolrc_icons ALL DEPENDS ${xolrc_icons})
  endif()
  # The Debian package is made from debian/ (dpkg-buildpackage); cpack packs for Windows only.
  return()
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "Yastrel")
set(CPACK_PACKAGE_CONTACT "${XOLRC_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "create VEQ run programs that start non-XOL programs")

# Every file in the staging tree gets the release's time (SOURCE_DATE_EPOCH) before it is packed.
set(CPACK_PRE_BUILD_SCRIPTS ${xolrc_packaging}/fixed_file_times.cmake)
if(WIN32)
  set(CPACK_GENERATOR "ZIP;NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win32")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The installer is packaging/windows/installer.nsi; cpack's NSIS generator runs makensis on
  # it through the template in packaging/windows/cpack, with the files it staged.
  set(CPACK_MODULE_PATH ${xolrc_packaging}/windows/cpack)
  set(CPACK_XOLRC_INSTALLER_SCRIPT ${XOLRC_INSTALLER_SCRIPT})
  set(CPACK_XOLRC_INSTALLER_ICON ${XOLRC_INSTALLER_ICON})
  set(CPACK_XOLRC_COPYRIGHT "${XOLRC_COPYRIGHT}")
  set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-WX")
endif()
include(CPack)
