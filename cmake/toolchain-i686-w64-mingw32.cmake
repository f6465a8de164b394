# Cross-build for 32-bit Windows with MinGW-w64: the target system and its compilers.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

# The posix-thread compilers by default: the win32-thread ones have no std::mutex, which
# GoogleTest needs. The released programs use no threads and are built with the win32-thread
# ones (XOLRC_MINGW_THREADS=win32), whose run-time needs nothing newer than Windows XP.
if(NOT DEFINED XOLRC_MINGW_THREADS)
  set(XOLRC_MINGW_THREADS posix)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES XOLRC_MINGW_THREADS)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${XOLRC_MINGW_THREADS})
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${XOLRC_MINGW_THREADS})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# Libraries, headers and packages come from the target's own tree, programs from the build
# machine.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
