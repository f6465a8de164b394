# Windows images built with MinGW-w64: the C and C++ run-times and winpthread linked in, so
# every program needs system DLLs only, and small release images. Also finds the target's
# objdump, with which the tests read the images' imports.
if(NOT MINGW)
  return()
endif()

add_link_options(-static -static-libgcc -static-libstdc++)
# Unused code dropped and symbols stripped.
add_compile_options($<$<CONFIG:MinSizeRel>:-ffunction-sections> $<$<CONFIG:MinSizeRel>:-fdata-sections>)
add_link_options($<$<CONFIG:MinSizeRel>:-s> $<$<CONFIG:MinSizeRel>:LINKER:--gc-sections>)

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                OUTPUT_VARIABLE xolrc_target_machine OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(XOLRC_OBJDUMP NAMES ${xolrc_target_machine}-objdump objdump
             DOC "objdump that reads this build's Windows images")
