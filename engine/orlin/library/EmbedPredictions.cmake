# Runs "tes_orlin_store predictions" on the texts (TEXTS, joined by commas),
# in order, and writes the tables it prints to OUT; a text that does not
# parse stops the build.
string(REPLACE "," ";" texts "${TEXTS}")
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${TOOL} predictions ${texts} OUTPUT_VARIABLE source ERROR_VARIABLE messages
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT messages STREQUAL "" OR source STREQUAL "")
  message(FATAL_ERROR "The parser's predictions could not be learnt:\n${messages}")
endif()
file(WRITE ${OUT}.new "${source}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
