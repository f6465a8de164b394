# Checks a Windows executable: every DLL it imports is one Windows itself provides (the C++
# run-time is linked in), none of NOT_AT_START is imported (DLLs the program loads when it
# first needs them, so that its start does not pay for them), and, when MAX_BYTES is given,
# its size stays within it.
# Usage: cmake -DOBJDUMP=<objdump> -DIMAGE=<exe> [-DNOT_AT_START=<dll;...>] [-DMAX_BYTES=<n>]
#              -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)

set(system_dlls
  advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll
  oleaut32.dll shell32.dll user32.dll version.dll)

execute_process(COMMAND ${OBJDUMP} -p ${IMAGE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${IMAGE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "${IMAGE} imports nothing: not the image expected")
endif()
string(TOLOWER "${NOT_AT_START}" late_dlls)
set(foreign "")
set(early "")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll_lower)
  message(STATUS "imports ${dll}")
  if(NOT dll_lower IN_LIST system_dlls)
    list(APPEND foreign ${dll})
  endif()
  if(dll_lower IN_LIST late_dlls)
    list(APPEND early ${dll})
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${IMAGE} needs DLLs Windows does not provide: ${foreign}")
endif()
if(early)
  message(FATAL_ERROR "${IMAGE} loads at start what it should load when first needed: ${early}")
endif()

if(DEFINED MAX_BYTES)
  file(SIZE ${IMAGE} size)
  message(STATUS "${IMAGE}: ${size} bytes (at most ${MAX_BYTES})")
  if(size GREATER MAX_BYTES)
    message(FATAL_ERROR "${IMAGE} is ${size} bytes, more than ${MAX_BYTES}")
  endif()
endif()
