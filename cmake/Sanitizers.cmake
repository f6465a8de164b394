# Instrumentation for everything in this build tree, set in one place for both builds that
# use it: the sanitize build (AddressSanitizer + UndefinedBehaviorSanitizer) and the fuzz
# build (the same, plus libFuzzer's coverage counters, so that the fuzzer is guided by the
# branches of the core and the CLI, counted as fuzz_coverage_allowlist.txt says). Every
# target is built once; the fuzz targets link the same libraries as the tests.
if(XOLRC_SANITIZE OR XOLRC_BUILD_FUZZ)
  set(xolrc_sanitizers address,undefined)
  if(XOLRC_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      message(FATAL_ERROR "The fuzz targets need clang and libFuzzer: configure with "
                          "-DCMAKE_CXX_COMPILER=clang++ (or use the fuzz preset)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link
                        -fsanitize-coverage-allowlist=${CMAKE_CURRENT_LIST_DIR}/fuzz_coverage_allowlist.txt)
  endif()
  add_compile_options(-fsanitize=${xolrc_sanitizers} -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${xolrc_sanitizers})
endif()
