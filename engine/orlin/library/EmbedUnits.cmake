# Runs "tes_orlin_store bytes" on every unit of the library (UNITS, joined by
# commas), in order, and writes each unit's bytes as a C++ array and the
# list of units, kUnits, one {name, bytes, size} entry each.
set(arrays "")
set(entries "")
string(REPLACE "," ";" units "${UNITS}")
foreach(unit ${units})
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
  execute_process(COMMAND ${TOOL} bytes ${SOURCE_DIR}/${unit} OUTPUT_VARIABLE hex ERROR_VARIABLE messages
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT messages STREQUAL "" OR hex STREQUAL "")
    message(FATAL_ERROR "${unit} does not compile:\n${messages}")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(MAKE_C_IDENTIFIER "${unit}" id)
  string(APPEND arrays "constexpr unsigned char k_${id}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${unit}\", k_${id}, sizeof(k_${id})},\n")
endforeach()
file(WRITE ${OUT}.new "${arrays}constexpr TEmbeddedUnit kUnits[] = {\n${entries}};\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
