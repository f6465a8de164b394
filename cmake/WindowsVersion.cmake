# The oldest Windows the programs run on, Windows XP SP3 (5.1), told alike by each image's
# header (OS and subsystem version), by the manifests' supportedOS list and by the README.
# The released programs are built with the win32-thread run-time, which imports nothing newer.
# The test build's posix-thread run-time (winpthread) imports GetTickCount64 (Vista), so its
# images run on Vista and later only; they claim 5.1 all the same, since Windows sizes window
# frames by the subsystem version and the suites must see the windows as the released ones.
# Sets XOLRC_WINDOWS_OLDEST and XOLRC_MANIFEST_SUPPORTED_OS (the manifests' list).
if(NOT WIN32)
  return()
endif()

set(XOLRC_WINDOWS_OLDEST 5.1)
string(REPLACE "." ";" xolrc_oldest_parts ${XOLRC_WINDOWS_OLDEST})
list(GET xolrc_oldest_parts 0 xolrc_oldest_major)
list(GET xolrc_oldest_parts 1 xolrc_oldest_minor)
message(STATUS "Windows images claim ${XOLRC_WINDOWS_OLDEST} as the oldest version")

# No time stamp in the images, so that two builds of one commit are identical.
add_link_options(
  "LINKER:--major-os-version=${xolrc_oldest_major},--minor-os-version=${xolrc_oldest_minor}"
  "LINKER:--major-subsystem-version=${xolrc_oldest_major},--minor-subsystem-version=${xolrc_oldest_minor}"
  "LINKER:--no-insert-timestamp")

# Windows before Vista reads no compatibility section: the list starts at the oldest version
# that knows one and names every version since.
set(xolrc_supported_os
    "6.0 {e2011457-1546-43c5-a5fe-008deee3d3f0} Windows Vista"
    "6.1 {35138b9a-5d96-4fbd-8e2d-a2440225f93a} Windows 7"
    "6.2 {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38} Windows 8"
    "6.3 {1f676c76-80e1-4239-95bb-83d0f6d0da78} Windows 8.1"
    "10.0 {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a} Windows 10 and 11")
set(XOLRC_MANIFEST_SUPPORTED_OS "")
foreach(entry IN LISTS xolrc_supported_os)
  string(REGEX MATCH "^([0-9.]+) ({[^}]+}) (.*)$" ignored "${entry}")
  if(NOT CMAKE_MATCH_1 VERSION_LESS XOLRC_WINDOWS_OLDEST)
    if(NOT XOLRC_MANIFEST_SUPPORTED_OS STREQUAL "")
      string(APPEND XOLRC_MANIFEST_SUPPORTED_OS "\n      ")
    endif()
    string(APPEND XOLRC_MANIFEST_SUPPORTED_OS
           "<supportedOS Id=\"${CMAKE_MATCH_2}\"/> <!-- ${CMAKE_MATCH_3} -->")
  endif()
endforeach()
