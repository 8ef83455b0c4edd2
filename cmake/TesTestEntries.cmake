# Deals the test suites of one GoogleTest executable out to its CTest entries
# (tes_test_entries in TesBuild.cmake): one entry per TESTS_PER_ENTRY tests,
# the suites dealt in turn, so the long suites of an executable land in
# different entries while a suite's tests stay together in one process.
# OUTPUT sets tes_entry_names and tes_entry_filters, one gtest filter an entry.
# cmake -DTEST_EXECUTABLE=<file> -DNAME=<name> -DTESTS_PER_ENTRY=<n> -DOUTPUT=<file>
#       -P TesTestEntries.cmake
set(listing "${OUTPUT}.json")
file(REMOVE "${listing}")
# Only listing: a leak check at its exit would say nothing about the tests.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${listing}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT EXISTS "${listing}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} did not list its tests (${status}):\n${output}")
endif()
file(READ "${listing}" json)
string(JSON suites LENGTH "${json}" testsuites)
string(JSON tests GET "${json}" tests)

# ceil(tests / TESTS_PER_ENTRY) entries, at least one, at most one a suite.
math(EXPR entries "(${tests} + ${TESTS_PER_ENTRY} - 1) / ${TESTS_PER_ENTRY}")
if(entries GREATER suites)
  set(entries ${suites})
endif()
if(entries LESS 1)
  set(entries 1)
endif()

math(EXPR last_entry "${entries} - 1")
foreach(e RANGE ${last_entry})
  set(filter_${e} "")
endforeach()
if(suites GREATER 0)
  math(EXPR last_suite "${suites} - 1")
  foreach(i RANGE ${last_suite})
    string(JSON suite GET "${json}" testsuites ${i} name)
    math(EXPR e "${i} % ${entries}")
    if(NOT filter_${e} STREQUAL "")
      string(APPEND filter_${e} ":")
    endif()
    string(APPEND filter_${e} "${suite}.*")
  endforeach()
endif()

set(names "")
set(filters "")
foreach(e RANGE ${last_entry})
  if(entries EQUAL 1)
    list(APPEND names "${NAME}")
  else()
    math(EXPR number "${e} + 1")
    list(APPEND names "${NAME}.${number}of${entries}")
  endif()
  if(filter_${e} STREQUAL "")
    set(filter_${e} "*")
  endif()
  list(APPEND filters "${filter_${e}}")
endforeach()

set(content "set(tes_entry_names [==[${names}]==])\nset(tes_entry_filters [==[${filters}]==])\n")
# Left alone when unchanged, so a relink that changes no suite rewrites nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
