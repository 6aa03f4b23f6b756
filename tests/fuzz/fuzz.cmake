# The fuzz entries run the game's modules on the fake platform (no window, no
# decoding): the tool's sources are built once more for it.
file(GLOB FUZZ_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tollavine-tool/*.cpp)
# main.cpp is the command line; bench.cpp times the real SDL backend.
list(FILTER FUZZ_TOOL_SOURCES EXCLUDE REGEX ".*/tools/tollavine-tool/(main|bench)\\.cpp$")
add_library(tollavine_tool_fake STATIC ${FUZZ_TOOL_SOURCES})
target_link_libraries(tollavine_tool_fake PUBLIC tollavine_game tollavine_platform_fake)

add_library(tollavine_fuzz_entries STATIC ${CMAKE_SOURCE_DIR}/tests/fuzz/targets.cpp
  ${CMAKE_SOURCE_DIR}/tests/fuzz/parse_targets.cpp
  ${CMAKE_SOURCE_DIR}/tests/fuzz/sandbox.cpp ${CMAKE_SOURCE_DIR}/tests/robust/sanity.cpp)
target_link_libraries(tollavine_fuzz_entries PUBLIC tollavine_tool_fake)
target_compile_definitions(tollavine_fuzz_entries PRIVATE TOLLAVINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Each committed seed and regression input replayed through its entry.
if(TOLLAVINE_TESTS)
  add_executable(tollavine_fuzz_replay ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_test.cpp)
  target_link_libraries(tollavine_fuzz_replay PRIVATE tollavine_fuzz_entries GTest::gtest GTest::gtest_main)
  target_compile_definitions(tollavine_fuzz_replay PRIVATE TOLLAVINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(tollavine_fuzz_replay DISCOVERY_TIMEOUT 60 TEST_PREFIX "fuzz."
    PROPERTIES TIMEOUT ${TOLLAVINE_TIMEOUT_tool})
endif()

# One libFuzzer program a target: fuzz_map, fuzz_mapping, ... and the fast
# ones that only parse, fuzz_map_fast, ... (tools/fuzz.sh runs them).
if(TOLLAVINE_FUZZ)
  foreach(target map mapping events script saves recording check
      map_fast mapping_fast events_fast script_fast saves_fast recording_fast png font window)
    add_executable(fuzz_${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/libfuzzer_main.cpp)
    target_link_libraries(fuzz_${target} PRIVATE tollavine_fuzz_entries)
    target_compile_definitions(fuzz_${target} PRIVATE TOLLAVINE_FUZZ_TARGET="${target}")
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()
