# Installation and the release packages. On Linux: the window (xolrc), the command-line tool
# (xolrc-cli), their man pages, the bash completion, the desktop entry, the hicolor icons, the
# AppStream metadata, the copyright file and the changelog, packed by cpack into a .deb. On
# Windows: XOLRC.exe, xolrc-cli.exe, the licence and the readme, packed into a portable ZIP and
# an NSIS installer. `cmake --install <build>` installs; `cpack` in the build folder packs.
include(GNUInstallDirs)
option(XOLRC_PACKAGE "Build the files the packages hold: icons, man pages, changelog" ON)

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
  foreach(program IN ITEMS xolrc xolrc-cli)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
      # A stripped install (cpack) also drops the compiler's notes, as Debian's packages do.
      install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                  --remove-section=.note
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                          COMMAND_ERROR_IS_FATAL ANY)
        endif()")
    endif()
  endforeach()
  # The files around the programs; a build that only runs the window goes without them.
  if(NOT XOLRC_PACKAGE)
    return()
  endif()
  find_program(XOLRC_GZIP gzip REQUIRED)

  # Man pages, compressed without a name or time inside (gzip -n), so builds stay identical.
  set(xolrc_man_pages "")
  if(TARGET xolrc)
    list(APPEND xolrc_man_pages xolrc)
  endif()
  if(TARGET xolrc-cli)
    list(APPEND xolrc_man_pages xolrc-cli)
  endif()
  set(xolrc_compressed_docs "")
  foreach(page IN LISTS xolrc_man_pages)
    set(compressed ${xolrc_packaging_out}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${xolrc_packaging_out}/man
      COMMAND ${XOLRC_GZIP} -9nc ${xolrc_packaging}/man/${page}.1 > ${compressed}
      DEPENDS ${xolrc_packaging}/man/${page}.1
      VERBATIM)
    list(APPEND xolrc_compressed_docs ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()

  # The Debian changelog, written from CHANGELOG.md, and the machine-readable copyright file,
  # written from LICENSE: each text has one source.
  set(xolrc_changelog ${xolrc_packaging_out}/changelog.gz)
  add_custom_command(OUTPUT ${xolrc_changelog}
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
            -DOUTPUT=${xolrc_packaging_out}/changelog -DPACKAGE=${PROJECT_NAME}
            "-DMAINTAINER=${XOLRC_MAINTAINER}" -P ${xolrc_packaging}/debian/changelog.cmake
    COMMAND ${XOLRC_GZIP} -9nf ${xolrc_packaging_out}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${xolrc_packaging}/debian/changelog.cmake
    VERBATIM)
  list(APPEND xolrc_compressed_docs ${xolrc_changelog})
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE xolrc_licence_text)
  string(STRIP "${xolrc_licence_text}" xolrc_licence_text)
  # Continuation lines of a field start with a space; an empty line is " .".
  string(REGEX REPLACE "\n\n" "\n.\n" xolrc_licence_text "${xolrc_licence_text}")
  string(REPLACE "\n" "\n " xolrc_licence_text "${xolrc_licence_text}")
  configure_file(${xolrc_packaging}/debian/copyright.in ${xolrc_packaging_out}/copyright @ONLY)
  install(FILES ${xolrc_packaging_out}/copyright ${xolrc_changelog}
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  if(TARGET xolrc-cli)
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
    foreach(size IN LISTS XOLRC_ICON_SIZES)
      set(icon ${xolrc_packaging_out}/icons/${size}x${size}/xolrc.png)
      add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${xolrc_packaging_out}/icons/${size}x${size}
        COMMAND ${XOLRC_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon}
                ${xolrc_packaging}/icon/xolrc.svg
        DEPENDS ${xolrc_packaging}/icon/xolrc.svg
        VERBATIM)
      list(APPEND xolrc_compressed_docs ${icon})
      install(FILES ${icon}
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${xolrc_packaging}/icon/xolrc.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
  add_custom_target(xolrc_package_files ALL DEPENDS ${xolrc_compressed_docs})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "Yastrel")
set(CPACK_PACKAGE_CONTACT "${XOLRC_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "create VEQ run programs that start non-XOL programs")

# Every file in the staging tree gets the time of the last commit before it is packed.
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
else()
  set(CPACK_GENERATOR DEB)
  # Windows images are linked stripped: a second strip there would stamp them with a time.
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The extended description: lines of at most 80 characters, each starting with a space.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
         "XOL Run Create writes run programs for the VEQ run-time: 3,773-byte\n"
         "compiled VEQ programs that start one program outside the XOL system with\n"
         "a given command line. It comes as a window (xolrc) and a command-line\n"
         "tool (xolrc-cli) that also reads the texts back from a run program.")
  # The Qt and C++ library dependencies, read from the programs themselves.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
