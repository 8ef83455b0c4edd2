# Runs "tes_orlin_store store" on every unit of the library (UNITS, joined by
# commas), in order, and writes
# the stored texts as C++ string literals, one {name, text} entry each.
set(text "")
string(REPLACE "," ";" units "${UNITS}")
foreach(unit ${units})
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
  execute_process(COMMAND ${TOOL} store ${SOURCE_DIR}/${unit} OUTPUT_VARIABLE stored ERROR_VARIABLE messages
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
    message(FATAL_ERROR "${unit} does not compile:\n${messages}")
  endif()
  string(APPEND text "{\"${unit}\", \"${stored}\"},\n")
endforeach()
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
