# Deals the test suites of one GoogleTest executable out to its CTest entries
# (tes_test_entries in TesBuild.cmake): one entry per TESTS_PER_ENTRY tests,
# the suites dealt in turn, so the long suites of an executable land in
# different entries while a suite's tests stay together in one process.
# With KIND benchmark the executable is a Google Benchmark program and each
# of its benchmarks counts as a suite of its own: they are dealt in turn too,
# so the long ones of a file (listed side by side) land in different entries.
# OUTPUT sets tes_entry_names and tes_entry_filters, one filter an entry
# (a gtest filter, or a benchmark regular expression).
# cmake -DTEST_EXECUTABLE=<file> -DNAME=<name> -DTESTS_PER_ENTRY=<n> -DOUTPUT=<file> [-DKIND=benchmark]
#       -P TesTestEntries.cmake
cmake_policy(VERSION 3.25)
# Only listing: a leak check at its exit would say nothing about the tests.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
if(KIND STREQUAL "benchmark")
  execute_process(COMMAND "${TEST_EXECUTABLE}" --benchmark_list_tests
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} did not list its benchmarks (${status}):\n${errors}")
  endif()
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" benchmark_names "${output}")
  list(FILTER benchmark_names INCLUDE REGEX "^BM_")
  list(LENGTH benchmark_names suites)
  set(tests ${suites})
else()
  set(listing "${OUTPUT}.json")
  file(REMOVE "${listing}")
  execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${listing}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT EXISTS "${listing}")
    message(FATAL_ERROR "${TEST_EXECUTABLE} did not list its tests (${status}):\n${output}")
  endif()
  file(READ "${listing}" json)
  string(JSON suites LENGTH "${json}" testsuites)
  string(JSON tests GET "${json}" tests)
endif()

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
# A benchmark is matched by its whole name, so "BM_Load/1" takes neither
# "BM_Load/10" nor "BM_LoadAll/1"; the names' other characters are escaped.
function(tes_benchmark_pattern name out)
  set(escaped "${name}")
  foreach(special "\\" "." "*" "+" "?" "^" "$" "(" ")" "[" "]" "{" "}" "|")
    string(REPLACE "${special}" "\\${special}" escaped "${escaped}")
  endforeach()
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()
if(suites GREATER 0)
  math(EXPR last_suite "${suites} - 1")
  foreach(i RANGE ${last_suite})
    math(EXPR e "${i} % ${entries}")
    if(KIND STREQUAL "benchmark")
      list(GET benchmark_names ${i} benchmark_name)
      tes_benchmark_pattern("${benchmark_name}" pattern)
      if(filter_${e} STREQUAL "")
        set(filter_${e} "${pattern}")
      else()
        string(APPEND filter_${e} "|${pattern}")
      endif()
      continue()
    endif()
    string(JSON suite GET "${json}" testsuites ${i} name)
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
  if(KIND STREQUAL "benchmark")
    set(filter_${e} "^(${filter_${e}})$")
  elseif(filter_${e} STREQUAL "")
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
