# One recording of tests/recordings replayed by the native tool and by the
# tool built for node: the traces must be the same, byte for byte.
#   cmake -DNODE=... -DWEB_TOOL=...js -DNATIVE_TOOL=... -DSOURCE=... -DRECORDING=name
#         -DOUT=folder -P same_trace.cmake
set(args sim --seed 1 --trace --input ${SOURCE}/tests/recordings/${RECORDING}.txt --bin ${SOURCE}/bin)
file(MAKE_DIRECTORY ${OUT})
set(native ${OUT}/${RECORDING}.native.txt)
set(web ${OUT}/${RECORDING}.web.txt)
execute_process(COMMAND ${NATIVE_TOOL} ${args} OUTPUT_FILE ${native} RESULT_VARIABLE native_status
  TIMEOUT 600)
if(NOT native_status EQUAL 0)
  message(FATAL_ERROR "the native tool failed on ${RECORDING}: ${native_status}")
endif()
execute_process(COMMAND ${NODE} ${WEB_TOOL} ${args} OUTPUT_FILE ${web} RESULT_VARIABLE web_status
  TIMEOUT 600)
if(NOT web_status EQUAL 0)
  message(FATAL_ERROR "the tool under node failed on ${RECORDING}: ${web_status}")
endif()
file(STRINGS ${native} native_lines)
list(LENGTH native_lines count)
if(count LESS 100)
  message(FATAL_ERROR "the native trace of ${RECORDING} has only ${count} lines")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${native} ${web} RESULT_VARIABLE differ)
if(differ)
  execute_process(COMMAND diff ${native} ${web} OUTPUT_VARIABLE difference)
  string(SUBSTRING "${difference}" 0 2000 difference)
  message(FATAL_ERROR "the traces of ${RECORDING} differ (${native} ${web}):\n${difference}")
endif()
message(STATUS "${RECORDING}: ${count} lines, the same")
