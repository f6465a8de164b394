# nlohmann_json::nlohmann_json for xolrc-cli's JSON output. A cross-build finds no package
# for the target system; the library is header-only, so the build machine's headers serve it
# as they are, offered from a folder of their own (the build machine's include folder as a
# whole would hide the target's C headers). XOLRC_NLOHMANN_JSON_INCLUDE_DIR names another copy.
# Included by each folder that uses it, since an imported target is seen only below the
# folder that made it.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3 CONFIG REQUIRED)
  return()
endif()
find_package(nlohmann_json 3 CONFIG QUIET)
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()

find_path(XOLRC_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp
  PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH
  DOC "The folder that holds nlohmann/json.hpp (the build machine's nlohmann-json headers)")
if(NOT XOLRC_NLOHMANN_JSON_INCLUDE_DIR)
  message(FATAL_ERROR "nlohmann-json's headers not found: install nlohmann-json3-dev or set "
                      "XOLRC_NLOHMANN_JSON_INCLUDE_DIR to the folder that holds nlohmann/json.hpp")
endif()

set(xolrc_json_headers ${CMAKE_BINARY_DIR}/nlohmann-json-headers)
file(MAKE_DIRECTORY ${xolrc_json_headers})
file(CREATE_LINK ${XOLRC_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann ${xolrc_json_headers}/nlohmann
     SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${xolrc_json_headers})
