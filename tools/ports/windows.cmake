# The Windows edition, cross-built with mingw-w64 (tools/ports/windows.sh):
# the system's file calls and faces, its resources, and how its programs
# link. Included from CMakeLists.txt when WIN32.
enable_language(RC)
set(PLATFORM_SYSTEM_FILES platform/files/files_windows.cpp)
set(PLATFORM_SYSTEM_FACES platform/windows/faces.cpp)
# SIGINT and SIGTERM by signal(): Windows has no sigaction.
set(PLATFORM_SYSTEM_SIGNALS platform/windows/signals.cpp)
set(PLATFORM_SYSTEM_MODULES)
set(TOLLAVINE_SYSTEM_TESTS tests/windows/files_windows_test.cpp)
# M_PI and friends from <cmath>.
add_compile_definitions(_USE_MATH_DEFINES)
# The C and C++ runtimes and winpthread inside each program: only SDL's
# DLLs (named by their import libraries' full paths) ship beside them.
add_link_options(-static)
# Test discovery runs the programs under Wine when the tests run, not at
# build time.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# Through a script that starts a program once more when Wine gave up
# before the program began (tools/ports/wine_run.sh).
if(TOLLAVINE_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_SOURCE_DIR}/tools/ports/wine_run.sh ${TOLLAVINE_WINE64})
endif()

# The game (windowed) and the tool (console) enter through SDL2main, which
# hands main its arguments in UTF-8; their icon and manifest.
function(tollavine_windows_programs)
  # sdl2.pc's -mwindows and -Dmain=SDL_main are for the game's main only.
  get_target_property(options PkgConfig::SDL2 INTERFACE_COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -Dmain=SDL_main)
    set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_COMPILE_OPTIONS "${options}")
  endif()
  get_target_property(links PkgConfig::SDL2 INTERFACE_LINK_OPTIONS)
  if(links)
    list(REMOVE_ITEM links -mwindows)
    set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_OPTIONS "${links}")
  endif()
  set_source_files_properties(shell/main.cpp tools/tollavine-tool/main.cpp PROPERTIES
    COMPILE_DEFINITIONS main=SDL_main COMPILE_OPTIONS "-include;SDL_main.h")

  find_program(TOLLAVINE_CONVERT convert REQUIRED)
  set(icon ${CMAKE_BINARY_DIR}/windows/tollavine.ico)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
    COMMAND ${TOLLAVINE_CONVERT} ${CMAKE_SOURCE_DIR}/bin/pic/icon.png
      -define icon:auto-resize=64,48,32,16 ${icon}
    DEPENDS ${CMAKE_SOURCE_DIR}/bin/pic/icon.png
    COMMENT "The game's icon for Windows")
  set_source_files_properties(platform/windows/tollavine.rc PROPERTIES
    OBJECT_DEPENDS "${icon};${CMAKE_SOURCE_DIR}/platform/windows/tollavine.manifest")
  set(resources ${CMAKE_BINARY_DIR}/windows ${CMAKE_SOURCE_DIR}/platform/windows)

  set_target_properties(tollavine PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(tollavine PRIVATE platform/windows/tollavine.rc ${icon})
  target_include_directories(tollavine PRIVATE ${resources})
  target_sources(tollavine-tool PRIVATE platform/windows/tollavine.rc ${icon}
    platform/windows/binary_output.cpp)
  target_include_directories(tollavine-tool PRIVATE ${resources})
endfunction()
