# XOLRC_MAP_SOURCE_PATHS: the objects record the tree's paths relative to its top ("./app/...")
# instead of where this checkout happens to be, so builds in different folders give the same
# bytes. Given here as one compiler argument each, so a folder whose path holds a space or
# other letters the shell splits on is passed whole (a flag string like CMAKE_CXX_FLAGS is split).
option(XOLRC_MAP_SOURCE_PATHS "Record source paths relative to the tree (reproducible builds)" OFF)
if(XOLRC_MAP_SOURCE_PATHS)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
  # A build folder outside the tree is mapped too; one inside is covered by the line above.
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE xolrc_build_inside)
  if(NOT xolrc_build_inside)
    add_compile_options("-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
  endif()
endif()
