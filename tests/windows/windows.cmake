# The Windows edition's own checks, run under Wine (tools/ports/windows.sh
# test): the tool's replays against the native tool's, byte for byte, and
# the game's window on a private X display against the native game's.
# The unit tests above run under Wine as they are.
set(TOLLAVINE_NATIVE_TOOL "" CACHE FILEPATH "The native build's tollavine-tool, to compare with")
set(TOLLAVINE_NATIVE_GAME "" CACHE FILEPATH "The native build's tollavine, to compare with")

# The SDL DLLs beside the programs, as in the zip.
file(GLOB TOLLAVINE_WINDOWS_DLLS ${TOLLAVINE_WINDOWS_PREFIX}/bin/*.dll)
file(COPY ${TOLLAVINE_WINDOWS_DLLS} DESTINATION ${CMAKE_BINARY_DIR})

if(TARGET tollavine-tool AND TOLLAVINE_NATIVE_TOOL)
  file(GLOB TOLLAVINE_RECORDINGS ${CMAKE_SOURCE_DIR}/tests/recordings/*.txt)
  foreach(recording ${TOLLAVINE_RECORDINGS})
    get_filename_component(name ${recording} NAME_WE)
    add_test(NAME windows.trace.${name}
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/trace.sh ${TOLLAVINE_NATIVE_TOOL}
        $<TARGET_FILE:tollavine-tool> ${recording} ${CMAKE_SOURCE_DIR}/bin
        ${CMAKE_BINARY_DIR}/windows-tests/traces)
    set_tests_properties(windows.trace.${name} PROPERTIES TIMEOUT 900 LABELS playthrough)
  endforeach()
endif()

if(TARGET tollavine AND TOLLAVINE_NATIVE_GAME)
  add_test(NAME windows.game.title
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/game_window.sh $<TARGET_FILE_DIR:tollavine>
      ${TOLLAVINE_NATIVE_GAME} ${CMAKE_SOURCE_DIR}/bin ${CMAKE_BINARY_DIR}/windows-tests/game)
  set_tests_properties(windows.game.title PROPERTIES TIMEOUT 300 RUN_SERIAL ON)
endif()
