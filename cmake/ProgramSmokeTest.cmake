# Starts a program once in a fresh data home and checks its exit status (0
# unless EXPECT_STATUS says otherwise) and that it leaves its log file where
# its folders say, holding LOG_TEXT when that is given. Nobody is there to
# click an error box away: the program is told to show none, and one that
# still waits is ended after a minute.
# cmake -DPROGRAM=<file> -DDATA_HOME=<folder> -DLOG_FILE=<path below it>
#       [-DEXPECT_STATUS=<status>] [-DLOG_TEXT=<text>] [-DEXTRA_ENV=<name=value>]
#       -P ProgramSmokeTest.cmake
if(NOT DEFINED EXPECT_STATUS)
  set(EXPECT_STATUS 0)
endif()
file(REMOVE_RECURSE "${DATA_HOME}")
file(MAKE_DIRECTORY "${DATA_HOME}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${DATA_HOME}" TESSARLINE_NO_MESSAGE_BOX=1
                        ${EXTRA_ENV} "${PROGRAM}"
                RESULT_VARIABLE status TIMEOUT 60)
if(status MATCHES "timeout")
  message(FATAL_ERROR "${PROGRAM} did not end within 60 s: does it wait for a person?")
endif()
if(NOT status EQUAL EXPECT_STATUS)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}, not ${EXPECT_STATUS}")
endif()
if(NOT EXISTS "${DATA_HOME}/${LOG_FILE}")
  message(FATAL_ERROR "${PROGRAM} left no ${DATA_HOME}/${LOG_FILE}")
endif()
if(DEFINED LOG_TEXT)
  file(READ "${DATA_HOME}/${LOG_FILE}" log)
  string(FIND "${log}" "${LOG_TEXT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${DATA_HOME}/${LOG_FILE} does not say \"${LOG_TEXT}\":\n${log}")
  endif()
endif()
