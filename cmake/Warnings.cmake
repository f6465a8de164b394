# Project-wide warning flags: xolrc_warnings(<target>).
function(xolrc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(XOLRC_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
