# Starts a program once in a fresh data home and checks that it exits with 0
# and leaves its log file where its folders say.
# cmake -DPROGRAM=<file> -DDATA_HOME=<folder> -DLOG_FILE=<path below it> -P ProgramSmokeTest.cmake
file(REMOVE_RECURSE "${DATA_HOME}")
file(MAKE_DIRECTORY "${DATA_HOME}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${DATA_HOME}" "${PROGRAM}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()
if(NOT EXISTS "${DATA_HOME}/${LOG_FILE}")
  message(FATAL_ERROR "${PROGRAM} left no ${DATA_HOME}/${LOG_FILE}")
endif()
