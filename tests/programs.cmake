# Tests that run the companion tool as a program (only where the SDL backend,
# and so the tool, is built).
if(TARGET tollavine-tool)
  file(GLOB TOOL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tool/*.cpp)
  add_executable(tollavine_tool_tests ${TOOL_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support.cpp)
  target_include_directories(tollavine_tool_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(tollavine_tool_tests PRIVATE tollavine_platform_fake GTest::gtest GTest::gtest_main)
  target_compile_definitions(tollavine_tool_tests PRIVATE
    TOLLAVINE_TOOL="$<TARGET_FILE:tollavine-tool>"
    TOLLAVINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(tollavine_tool_tests tollavine-tool)
  gtest_discover_tests(tollavine_tool_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endif()
