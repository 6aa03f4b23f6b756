# The browser edition (emscripten; tools/ports/web.sh drives it): the SDL
# backend with the page's window in place of the desktop's, the page
# itself, the tool and the unit tests for node, and the tests that hold the
# tool's traces against the native tool's. Included by CMakeLists.txt after
# the game and the SDL-free platform libraries; the rest of that file is for
# the native build.
set(WEB_PREFIX "" CACHE PATH "The libraries built by tools/ports/web.sh deps")
set(WEB_NATIVE_TOOL "" CACHE FILEPATH "The native tollavine-tool the traces are held against")
if(NOT EXISTS "${WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "WEB_PREFIX must name the libraries' prefix: run tools/ports/web.sh deps")
endif()

add_library(tollavine_web_libs INTERFACE)
target_include_directories(tollavine_web_libs INTERFACE ${WEB_PREFIX}/include/SDL2
  ${WEB_PREFIX}/include)
target_link_libraries(tollavine_web_libs INTERFACE ${WEB_PREFIX}/lib/libSDL2_ttf.a
  ${WEB_PREFIX}/lib/libSDL2_mixer.a ${WEB_PREFIX}/lib/libSDL2_image.a
  ${WEB_PREFIX}/lib/libfreetype.a ${WEB_PREFIX}/lib/libSDL2.a)

# The page's own window, faces (the content's face alone), decoding (at
# the first draw) and sound opening (at once: the page has one thread) in
# place of the desktop's.
file(GLOB WEB_SDL_SOURCES CONFIGURE_DEPENDS platform/sdl/*.cpp)
list(FILTER WEB_SDL_SOURCES EXCLUDE REGEX
  ".*/platform/sdl/(desktop|decode_thread|sound_open_thread|faces_[a-z]+)\\.cpp$")
add_library(tollavine_platform_sdl STATIC ${WEB_SDL_SOURCES} platform/web/desktop.cpp
  platform/web/faces.cpp platform/web/decode_at_draw.cpp platform/web/sound_open_now.cpp)
target_link_libraries(tollavine_platform_sdl PUBLIC tollavine_platform_common tollavine_web_libs)

# Every program: memory that grows, and SDL's web audio, which resumes
# the page's audio context on the first key or click.
# (The names, which start with "$", go in a file: no escaping brings a "$"
# through CMake and ninja to emcc whole.)
file(WRITE ${CMAKE_BINARY_DIR}/web-audio-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-audio-functions.json)
# Programs for node: the machine's own files, exit codes kept, compiled at
# once (node 20's fetch trips the loader's asynchronous compile).
set(WEB_NODE_LINK_OPTIONS ${WEB_LINK_OPTIONS} -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=node)

# The page: tollavine.html with its .js, .wasm and .data (the content as
# web.sh stages it: the saves' folder left out, the face cut to the
# characters the game writes).
set(WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
add_executable(tollavine platform/web/main.cpp platform/files/files_web.cpp)
target_link_libraries(tollavine PRIVATE tollavine_game tollavine_platform_sdl)
set_target_properties(tollavine PROPERTIES OUTPUT_NAME tollavine SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${WEB_PAGE_DIR})
target_link_options(tollavine PRIVATE ${WEB_LINK_OPTIONS} -lidbfs.js -sFORCE_FILESYSTEM=1
  -sMINIFY_HTML=0 -sENVIRONMENT=web --shell-file ${CMAKE_SOURCE_DIR}/platform/web/page.html
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  --preload-file ${CMAKE_BINARY_DIR}/web-content/bin@/tollavine/bin)
set_property(TARGET tollavine APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/web/page.html ${CMAKE_BINARY_DIR}/web-content/stamp)

# The tool and the unit tests, for node.
file(GLOB WEB_TOOL_SOURCES CONFIGURE_DEPENDS tools/tollavine-tool/*.cpp)
add_executable(tollavine-tool ${WEB_TOOL_SOURCES})
target_link_libraries(tollavine-tool PRIVATE tollavine_game tollavine_platform_sdl)
target_link_options(tollavine-tool PRIVATE ${WEB_NODE_LINK_OPTIONS})

if(TOLLAVINE_TESTS)
  enable_testing()
  # GoogleTest from Debian's sources (libgtest-dev ships them), built here.
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  file(GLOB TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
  # The folder tests' system half is the POSIX one: emscripten's C library.
  add_executable(tollavine_tests ${TEST_SOURCES} ${TOLLAVINE_SYSTEM_TESTS})
  target_link_libraries(tollavine_tests PRIVATE tollavine_game tollavine_platform_fake gtest gtest_main)
  target_compile_definitions(tollavine_tests PRIVATE TOLLAVINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_options(tollavine_tests PRIVATE ${WEB_NODE_LINK_OPTIONS})
  # One node process for the whole program: a process a case would spend
  # most of the time compiling the module again.
  # Left out: the cases that catch standard error through gtest's
  # CaptureStderr, which swaps file descriptor 2; emscripten's stderr goes to
  # node's console past it (one of them also reads a FIFO, which node's file
  # system does not make). What they check runs natively.
  set(WEB_UNIT_LEFT_OUT PauseMenuTest.FailedSaveSaysSoAndChangesNothing
    SaveRecords.EachFilesFailedWriteIsToldOnceWithItsPathAndWhy
    SaveRecords.AHugeFileIsReadNoFurtherThanTheRecord
    SaveRecordsPosix.EndlessOrBlockingFilesAreReadAsMissing
    SaveRecords.WrongSizedFilesAreSaidOnceAndAMissingContinueExplained
    ContentReportsTest.EachFallBackIsSaidOnceNamingTheFile
    ContentReportsTest.AFileFarLargerThanAnyOfTheGamesIsRefusedUnread
    ContentReportsTest.ASceneLoadedAheadSaysNothingUntilItStarts
    LanguageTest.ABrokenOverlayFileGivesWayToTheContentsOwnWithOneLine)
  string(REPLACE ";" ":" WEB_UNIT_LEFT_OUT "${WEB_UNIT_LEFT_OUT}")
  add_test(NAME web.unit COMMAND tollavine_tests --gtest_filter=-${WEB_UNIT_LEFT_OUT})
  set_tests_properties(web.unit PROPERTIES TIMEOUT 600)
  # The recordings replayed by the tool under node give the native tool's
  # trace, byte for byte.
  if(WEB_NATIVE_TOOL)
    foreach(recording playthrough gameover)
      add_test(NAME web.trace.${recording} COMMAND ${CMAKE_COMMAND}
        -DNODE=${CMAKE_CROSSCOMPILING_EMULATOR} -DWEB_TOOL=$<TARGET_FILE:tollavine-tool>
        -DNATIVE_TOOL=${WEB_NATIVE_TOOL} -DSOURCE=${CMAKE_SOURCE_DIR} -DRECORDING=${recording}
        -DOUT=${CMAKE_BINARY_DIR}/traces -P ${CMAKE_SOURCE_DIR}/tests/web/same_trace.cmake)
      set_tests_properties(web.trace.${recording} PROPERTIES TIMEOUT 900 LABELS playthrough)
    endforeach()
    # The page in headless Chromium (Debian's chromium, chromium-driver,
    # python3-selenium), its pictures held against the native tool's.
    add_test(NAME web.page COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/page_test.py
      --page ${WEB_PAGE_DIR} --tool ${WEB_NATIVE_TOOL} --bin ${CMAKE_SOURCE_DIR}/bin
      --shots ${CMAKE_BINARY_DIR}/page-shots)
    set_tests_properties(web.page PROPERTIES TIMEOUT 300 LABELS page)
  endif()
endif()
