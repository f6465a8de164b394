# CLI11::CLI11 for the command-line tool. A cross-build finds no CLI11 for the target system;
# the library is header-only, so the build machine's headers serve it as they are. They are
# offered from a folder of their own: the build machine's include folder as a whole would hide
# the target's C headers. XOLRC_CLI11_INCLUDE_DIR names another copy of the headers.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG REQUIRED)
  return()
endif()
find_package(CLI11 CONFIG QUIET)
if(TARGET CLI11::CLI11)
  return()
endif()

find_path(XOLRC_CLI11_INCLUDE_DIR CLI/CLI.hpp
  PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH
  DOC "The folder that holds CLI/CLI.hpp (the build machine's CLI11 headers)")
if(NOT XOLRC_CLI11_INCLUDE_DIR)
  message(FATAL_ERROR "CLI11's headers not found: install libcli11-dev or set "
                      "XOLRC_CLI11_INCLUDE_DIR to the folder that holds CLI/CLI.hpp")
endif()

set(xolrc_cli11_headers ${CMAKE_BINARY_DIR}/cli11-headers)
file(MAKE_DIRECTORY ${xolrc_cli11_headers})
file(CREATE_LINK ${XOLRC_CLI11_INCLUDE_DIR}/CLI ${xolrc_cli11_headers}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${xolrc_cli11_headers})
