# Writes the list of the generated visitor interface's visits, one
# ORLIN_VISIT(visit, context) line each, from its header:
#   cmake -DHEADER=OrlinParserVisitor.h -DOUTPUT=OrlinVisits.inc -P VisitList.cmake
# Each line ends in ';', which ends a list element here too: what follows
# it is empty and matches nothing.
file(STRINGS "${HEADER}" lines REGEX "antlrcpp::Any visit[A-Za-z0-9_]+\\(OrlinParser::[A-Za-z0-9_]+Context")
set(visits "")
foreach(line IN LISTS lines)
  if(line MATCHES "visit([A-Za-z0-9_]+)\\(OrlinParser::([A-Za-z0-9_]+)Context")
    string(APPEND visits "ORLIN_VISIT(${CMAKE_MATCH_1}, ${CMAKE_MATCH_2})\n")
  endif()
endforeach()
if(visits STREQUAL "")
  message(FATAL_ERROR "no visits found in ${HEADER}")
endif()
file(WRITE "${OUTPUT}" "${visits}")
