# Robustness tests: saves that survive kill -9, a monkey run through every
# scene, damaged content.

# The kill test's writer saves through the game's own write path.
add_executable(tollavine_save_writer ${CMAKE_SOURCE_DIR}/tests/robust/save_writer.cpp
  ${CMAKE_SOURCE_DIR}/tests/robust/save_versions.cpp)
target_link_libraries(tollavine_save_writer PRIVATE tollavine_game tollavine_platform_fake)

add_executable(tollavine_robust_tests ${CMAKE_SOURCE_DIR}/tests/robust/kill_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/robust/save_versions.cpp ${CMAKE_SOURCE_DIR}/tests/support.cpp)
target_link_libraries(tollavine_robust_tests PRIVATE tollavine_game tollavine_platform_fake
  GTest::gtest GTest::gtest_main)
target_compile_definitions(tollavine_robust_tests PRIVATE
  TOLLAVINE_SAVE_WRITER="$<TARGET_FILE:tollavine_save_writer>")
add_dependencies(tollavine_robust_tests tollavine_save_writer)
gtest_discover_tests(tollavine_robust_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT ${TOLLAVINE_TIMEOUT_tool})

# The monkey run, on the real game headless: 20 000 frames in the normal
# suite; a million with `ctest -C long -L long` (not run otherwise).
if(TARGET tollavine_tool_core)
  add_executable(tollavine_monkey ${CMAKE_SOURCE_DIR}/tests/robust/monkey.cpp
    ${CMAKE_SOURCE_DIR}/tests/robust/sanity.cpp)
  target_link_libraries(tollavine_monkey PRIVATE tollavine_tool_core)
  add_test(NAME monkey.20000 COMMAND tollavine_monkey --bin ${CMAKE_SOURCE_DIR}/bin --frames 20000 --seed 1)
  set_tests_properties(monkey.20000 PROPERTIES TIMEOUT 3600)
  add_test(NAME monkey.long COMMAND tollavine_monkey --bin ${CMAKE_SOURCE_DIR}/bin --frames 1000000 --seed 2
    CONFIGURATIONS long)
  set_tests_properties(monkey.long PROPERTIES LABELS long TIMEOUT ${TOLLAVINE_TIMEOUT_long})
endif()
