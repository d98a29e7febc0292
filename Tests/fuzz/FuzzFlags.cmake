# The compile flags of a fuzz build (MORVU_FUZZ, made by scripts/fuzz): every object file of the
# library carries libFuzzer's coverage counters and the address and undefined-behaviour checks, so
# the fuzzer sees which branches an input reached and a bad access stops it at once. Only clang
# has libFuzzer.
if(MORVU_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MORVU_FUZZ needs clang (scripts/fuzz uses clang++-15), not ${CMAKE_CXX_COMPILER_ID}.")
  endif()
  if(MORVU_SANITIZE)
    message(FATAL_ERROR "MORVU_FUZZ brings its own sanitizers: leave MORVU_SANITIZE off.")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
