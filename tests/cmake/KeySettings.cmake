# A Release build without the key material fails with a message naming the
# setting; Debug and test-key builds fall back to the placeholder; a given
# value wins everywhere.
set(cases
  # build type | extra argument  | expected output (regex)         | fails
  "Release|-DPROBE_KEY=|PROBE_KEY is not set.*-DVORN_TEST_KEYS=ON|1"
  "MinSizeRel|-DPROBE_KEY=|PROBE_KEY is not set|1"
  "Release|-DPROBE_KEY=product|PROBE_KEY=product|0"
  "Release|-DVORN_TEST_KEYS=ON|PROBE_KEY=placeholder|0"
  "Debug|-DPROBE_KEY=|PROBE_KEY=placeholder|0"
  "Debug|-DPROBE_KEY=product|PROBE_KEY=product|0")
set(n 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" f "${c}")
  list(GET f 0 type)
  list(GET f 1 arg)
  list(GET f 2 expect)
  list(GET f 3 fails)
  math(EXPR n "${n} + 1")
  file(REMOVE_RECURSE ${WORK_DIR}/${n})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/${n} -DCMAKE_BUILD_TYPE=${type} ${arg}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  string(REGEX REPLACE "[ \t\r\n]+" " " all "${all}")  # messages wrap
  if(fails AND rc EQUAL 0)
    message(SEND_ERROR "${type} ${arg}: configure succeeded, expected a failure")
  elseif(NOT fails AND NOT rc EQUAL 0)
    message(SEND_ERROR "${type} ${arg}: configure failed:\n${all}")
  endif()
  if(NOT all MATCHES "${expect}")
    message(SEND_ERROR "${type} ${arg}: output lacks '${expect}':\n${all}")
  endif()
endforeach()
