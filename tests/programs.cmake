# Tests that run the companion tool as a program (only where the SDL backend,
# and so the tool, is built).
if(TARGET tollavine-tool)
  add_library(tollavine_run_tool STATIC ${CMAKE_SOURCE_DIR}/tests/tool/run_tool.cpp
    ${CMAKE_SOURCE_DIR}/tests/support.cpp)
  target_include_directories(tollavine_run_tool PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tollavine_run_tool PUBLIC tollavine_platform_fake GTest::gtest)
  target_compile_definitions(tollavine_run_tool PUBLIC
    TOLLAVINE_TOOL="$<TARGET_FILE:tollavine-tool>"
    TOLLAVINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

  file(GLOB TOOL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tool/*_test.cpp)
  list(FILTER TOOL_TEST_SOURCES EXCLUDE REGEX ".*/(playthrough|picture|world_trace)_test\\.cpp$")
  add_executable(tollavine_tool_tests ${TOOL_TEST_SOURCES})
  target_link_libraries(tollavine_tool_tests PRIVATE tollavine_run_tool GTest::gtest_main)
  add_dependencies(tollavine_tool_tests tollavine-tool)
  gtest_discover_tests(tollavine_tool_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${TOLLAVINE_TIMEOUT_tool})

  # The world trace against the pictures the game draws, read back with
  # SDL_image, and the random draws replayed.
  add_executable(tollavine_world_trace_tests ${CMAKE_SOURCE_DIR}/tests/tool/world_trace_test.cpp)
  target_link_libraries(tollavine_world_trace_tests PRIVATE tollavine_run_tool PkgConfig::SDL2
    GTest::gtest_main)
  add_dependencies(tollavine_world_trace_tests tollavine-tool)
  gtest_discover_tests(tollavine_world_trace_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

  # The recorded playthroughs replay minutes of play through the software
  # renderer: a program of their own, labelled so that
  # `ctest -LE playthrough` can leave them out of a quick run.
  add_executable(tollavine_playthrough_tests ${CMAKE_SOURCE_DIR}/tests/tool/playthrough_test.cpp)
  target_link_libraries(tollavine_playthrough_tests PRIVATE tollavine_run_tool GTest::gtest_main)
  add_dependencies(tollavine_playthrough_tests tollavine-tool)
  gtest_discover_tests(tollavine_playthrough_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${TOLLAVINE_TIMEOUT_playthrough} LABELS playthrough)
endif()

# The software compositor against SDL's renderer, scene by scene, in one
# process (the real game headless through the tool's pieces).
if(TARGET tollavine_tool_core)
  add_executable(tollavine_picture_tests ${CMAKE_SOURCE_DIR}/tests/tool/picture_test.cpp)
  target_link_libraries(tollavine_picture_tests PRIVATE tollavine_tool_core GTest::gtest GTest::gtest_main)
  target_compile_definitions(tollavine_picture_tests PRIVATE TOLLAVINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(tollavine_picture_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${TOLLAVINE_TIMEOUT_tool})
endif()

# The content generator's contrast check of the exit marker and the radar
# blips against what they are drawn over, where Debian's python3 has numpy
# and PIL (python3-numpy, python3-pil) to run it.
find_program(TOLLAVINE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(TOLLAVINE_SYSTEM_PYTHON)
  execute_process(COMMAND ${TOLLAVINE_SYSTEM_PYTHON} -c "import numpy, PIL"
    RESULT_VARIABLE TOLLAVINE_PYTHON_IMAGING OUTPUT_QUIET ERROR_QUIET)
  if(TOLLAVINE_PYTHON_IMAGING EQUAL 0)
    add_test(NAME content.contrast COMMAND ${TOLLAVINE_SYSTEM_PYTHON}
      ${CMAKE_SOURCE_DIR}/tools/content/contrast.py --bin ${CMAKE_SOURCE_DIR}/bin)
  endif()
endif()
