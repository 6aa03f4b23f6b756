# Tests of the game as a desktop program: the real window on an X display
# (Xvfb; labelled xvfb, skipped where Xvfb is missing), and the program's
# start, install and failures (labelled desktop).
if(TARGET tollavine_platform_sdl)
  find_package(X11)
  if(X11_FOUND)
    add_library(tollavine_xdisplay STATIC ${CMAKE_SOURCE_DIR}/tests/desktop/xdisplay.cpp)
    target_include_directories(tollavine_xdisplay PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(tollavine_xdisplay PUBLIC X11::X11)

    add_executable(tollavine_window_tests ${CMAKE_SOURCE_DIR}/tests/desktop/window_test.cpp)
    target_link_libraries(tollavine_window_tests PRIVATE tollavine_platform_sdl tollavine_xdisplay
      GTest::gtest GTest::gtest_main)
    gtest_discover_tests(tollavine_window_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "xvfb."
      PROPERTIES LABELS xvfb TIMEOUT ${TOLLAVINE_TIMEOUT_xvfb} ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endif()
endif()

# The program itself: install, start failures, no sound card.
if(TARGET tollavine AND TARGET tollavine_xdisplay)
  add_executable(tollavine_program_tests ${CMAKE_SOURCE_DIR}/tests/desktop/install_test.cpp)
  target_link_libraries(tollavine_program_tests PRIVATE tollavine_xdisplay GTest::gtest
    GTest::gtest_main)
  target_compile_definitions(tollavine_program_tests PRIVATE
    GAME_PROGRAM="$<TARGET_FILE:tollavine>" CMAKE_COMMAND="${CMAKE_COMMAND}"
    BUILD_DIR="${CMAKE_BINARY_DIR}" SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TOOL_PROGRAM="$<TARGET_FILE:tollavine-tool>" GAME_VERSION="${PROJECT_VERSION}")
  add_dependencies(tollavine_program_tests tollavine tollavine-tool tollavine_icons)
  gtest_discover_tests(tollavine_program_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "desktop."
    TEST_FILTER "-*Racing*" PROPERTIES LABELS desktop TIMEOUT ${TOLLAVINE_TIMEOUT_desktop})
  # The start-up trial starts the whole game thirty times: a limit of its own.
  gtest_discover_tests(tollavine_program_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "desktop."
    TEST_FILTER "*Racing*" PROPERTIES LABELS desktop TIMEOUT ${TOLLAVINE_TIMEOUT_startup})
endif()

# The Debian package, built by CPack from this build folder (labelled package).
if(TARGET tollavine AND TARGET tollavine-tool)
  add_executable(tollavine_package_tests ${CMAKE_SOURCE_DIR}/tests/desktop/package_test.cpp)
  target_link_libraries(tollavine_package_tests PRIVATE GTest::gtest GTest::gtest_main)
  target_compile_definitions(tollavine_package_tests PRIVATE BUILD_DIR="${CMAKE_BINARY_DIR}"
    GAME_VERSION="${PROJECT_VERSION}")
  add_dependencies(tollavine_package_tests tollavine tollavine-tool tollavine_icons
    tollavine_man_pages)
  gtest_discover_tests(tollavine_package_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "package."
    PROPERTIES LABELS package TIMEOUT 900)
endif()
