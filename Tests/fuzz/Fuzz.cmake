# The fuzz targets, one program per reader of outside bytes (Tests/fuzz/<Name>Fuzz.cpp, each
# defining LLVMFuzzerTestOneInput), built one of two ways:
# - in a fuzz build (MORVU_FUZZ, scripts/fuzz) as libFuzzer programs: fuzz_<Name>;
# - in a test build as fuzz_<Name> with Tests/fuzz/Replay.cpp as its main, which runs the target
#   once over each input of its corpus (Tests/fuzz/corpus/<Name>/). Each is a ctest test
#   "fuzz/<Name>", so an input that once crashed a reader is tried again on every test run.
file(GLOB MORVU_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Fuzz.cpp)

if(MORVU_FUZZ)
  foreach(source IN LISTS MORVU_FUZZ_TARGETS)
    get_filename_component(name "${source}" NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" name "${name}")
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE MorvuCLI)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
      UNITY_BUILD OFF)
  endforeach()
else()
  # The replay main once, for every target. The targets are compiled as the tests' own code is
  # (MORVU_TEST_CODE_OPTIONS: unoptimised and uninstrumented in a sanitized build; the library
  # they call keeps its checks), with one precompiled header made here: their own code is a few
  # lines, and parsing the JSON header was most of their compile time.
  add_library(MorvuFuzzReplay OBJECT ${CMAKE_CURRENT_LIST_DIR}/Replay.cpp)
  target_compile_options(MorvuFuzzReplay PRIVATE ${MORVU_TEST_CODE_OPTIONS})
  target_include_directories(MorvuFuzzReplay PRIVATE $<TARGET_PROPERTY:MorvuCLI,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(MorvuFuzzReplay PRIVATE $<TARGET_PROPERTY:MorvuCLI,INTERFACE_COMPILE_DEFINITIONS>)
  target_precompile_headers(MorvuFuzzReplay PRIVATE <nlohmann/json.hpp> <string> <vector> <optional> <map> <filesystem>)
  set_target_properties(MorvuFuzzReplay PROPERTIES UNITY_BUILD OFF)
  foreach(source IN LISTS MORVU_FUZZ_TARGETS)
    get_filename_component(name "${source}" NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" name "${name}")
    add_executable(fuzz_${name} ${source} $<TARGET_OBJECTS:MorvuFuzzReplay>)
    target_link_libraries(fuzz_${name} PRIVATE MorvuCLI)
    target_compile_options(fuzz_${name} PRIVATE ${MORVU_TEST_CODE_OPTIONS})
    target_precompile_headers(fuzz_${name} REUSE_FROM MorvuFuzzReplay)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
      UNITY_BUILD OFF)
    add_test(NAME fuzz/${name} COMMAND fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
    set_tests_properties(fuzz/${name} PROPERTIES ENVIRONMENT "TZ=America/Los_Angeles;LANG=en_US.UTF-8")
  endforeach()
endif()
