# Every test has a time limit, so that a hang fails that one test instead of
# stalling the whole suite (and CI) until someone kills it. A default for
# everything, longer limits for the labels that run whole programs.
set(TOLLAVINE_TIMEOUT_DEFAULT 120)
# Per label, in seconds: the real window under Xvfb, the program's start
# and install, runs of the tool over the content, the recorded
# playthroughs, and the million-frame monkey run.
set(TOLLAVINE_TIMEOUT_xvfb 300)
set(TOLLAVINE_TIMEOUT_desktop 300)
# Not a label: the thirty starts of the start-up trial (desktop.cmake).
set(TOLLAVINE_TIMEOUT_startup 1200)
set(TOLLAVINE_TIMEOUT_tool 600)
set(TOLLAVINE_TIMEOUT_playthrough 900)
set(TOLLAVINE_TIMEOUT_long 172800)

# Gives every test added with add_test that has no TIMEOUT of its own its
# label's limit (the longest of its labels), else the default. Run once,
# after the last test is added. (Tests found by gtest_discover_tests name
# theirs in their PROPERTIES.)
function(tollavine_default_timeouts)
  get_property(tests DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT have)
    if(have)
      continue()
    endif()
    set(limit ${TOLLAVINE_TIMEOUT_DEFAULT})
    get_test_property(${test} LABELS labels)
    if(labels)
      foreach(label IN LISTS labels)
        if(DEFINED TOLLAVINE_TIMEOUT_${label} AND TOLLAVINE_TIMEOUT_${label} GREATER limit)
          set(limit ${TOLLAVINE_TIMEOUT_${label}})
        endif()
      endforeach()
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
  endforeach()
endfunction()

# The suite checks itself: any test without a limit fails it.
add_test(NAME suite.timeouts COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND}
  -DBUILD=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/tests/suite/check_timeouts.cmake)
set_tests_properties(suite.timeouts PROPERTIES TIMEOUT 120)
