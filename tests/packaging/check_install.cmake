# Installs the build into a fresh folder and checks every file lands where the desktop, man
# and bash look for it. Run as: cmake -DBUILD_DIR=<build> -P check_install.cmake
string(RANDOM LENGTH 12 suffix)
set(prefix "${BUILD_DIR}/install-check-${suffix}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
# Uncompressed man pages and no copyright or changelog: those are the Debian packaging's steps.
set(expected "")
if(EXISTS "${BUILD_DIR}/app/qt/xolrc")
  list(APPEND expected
       bin/xolrc
       share/man/man1/xolrc.1
       share/applications/xolrc.desktop
       share/icons/hicolor/scalable/apps/xolrc.svg
       share/metainfo/io.github.yastrel.xolrc.metainfo.xml)
  foreach(size IN ITEMS 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/xolrc.png)
  endforeach()
endif()
if(EXISTS "${BUILD_DIR}/cli/xolrc-cli")
  list(APPEND expected bin/xolrc-cli share/man/man1/xolrc-cli.1
       share/bash-completion/completions/xolrc-cli)
endif()
set(missing "")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${prefix}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
# Each rendered icon has the size its folder names.
set(wrong_sizes "")
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  set(icon "${prefix}/share/icons/hicolor/${size}x${size}/apps/xolrc.png")
  if(EXISTS "${icon}")
    file(READ "${icon}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 16 dimensions)
    math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" hex_size "${hex_size}")
    string(LENGTH "${hex_size}" digits)
    math(EXPR padding "8 - ${digits}")
    string(REPEAT "0" ${padding} zeros)
    if(NOT dimensions STREQUAL "${zeros}${hex_size}${zeros}${hex_size}")
      list(APPEND wrong_sizes "${size}x${size} (${dimensions})")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${prefix}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
if(wrong_sizes)
  message(FATAL_ERROR "icons of the wrong size: ${wrong_sizes}")
endif()
message(STATUS "installed: ${expected}")
