# Installs the build into a fresh folder and checks every file lands where the
# desktop looks for it. Run as: cmake -DBUILD_DIR=<build> -P check_install.cmake
string(RANDOM LENGTH 12 suffix)
set(prefix "${BUILD_DIR}/install-check-${suffix}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
set(expected
    bin/xolrc
    share/applications/xolrc.desktop
    share/icons/hicolor/32x32/apps/xolrc.png
    share/metainfo/io.github.yastrel.xolrc.metainfo.xml)
if(EXISTS "${BUILD_DIR}/cli/xolrc-cli")
  list(APPEND expected bin/xolrc-cli)
endif()
set(missing "")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${prefix}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${prefix}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
message(STATUS "installed: ${expected}")
