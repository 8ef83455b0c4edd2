# Build settings and the helpers every library, test, benchmark and fuzzer uses.

option(TES_PCH "Precompiled headers: GoogleTest for the tests, the third-party headers a library names" ON)
set(TES_TEST_TIMEOUT 600 CACHE STRING "Seconds one CTest entry of a test executable may run before it counts as hung")

find_program(TES_CCACHE ccache)
if(TES_CCACHE)
  # A file built with a precompiled header reaches the cache only with this
  # sloppiness; without it every such file would miss.
  set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${TES_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# lld links the large sanitized executables (tests, fuzzers, programs)
# faster than the default linker.
find_program(TES_LLD ld.lld)
if(TES_LLD)
  add_link_options(-fuse-ld=lld)
endif()

add_compile_options(-Wall -Wextra)

# An optimised program keeps only the code it can reach and names only the
# shared libraries it calls: the script tool, which opens no window and
# plays no sound, then starts without the media library and the sixty it
# pulls in (two fifths of its start).
add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
add_link_options($<$<CONFIG:Release>:LINKER:--gc-sections> $<$<CONFIG:Release>:LINKER:--as-needed>)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # ccache hides colours otherwise; harmless elsewhere
  add_compile_options(-fcolor-diagnostics)
endif()

if(TES_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz harnesses link the very objects the tests use: the libraries are
# instrumented for coverage once and only the harness mains link libFuzzer.
# Tests, benchmarks and programs are not instrumented: no fuzzer reads their
# coverage, and it slows their compiling by a tenth to a third. Without
# TES_FUZZ_LIBRARY_COVERAGE only the harnesses are: the short fuzz runs of the
# test command then mutate their seeds without the libraries' guidance, and
# the libraries compile a tenth faster and run their tests up to a quarter
# faster (the comparisons' tracing); a build for fuzzing at length keeps it.
set(TES_FUZZ_COVERAGE)
if(TES_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TES_FUZZ needs clang")
  endif()
  # The build's own tools link the instrumented libraries too, and only a
  # sanitizer's runtime gives a program that is not a fuzzer the coverage
  # hooks they call.
  if(TES_FUZZ_LIBRARY_COVERAGE AND NOT TES_SANITIZE)
    message(FATAL_ERROR "TES_FUZZ_LIBRARY_COVERAGE needs TES_SANITIZE=ON (or set it OFF)")
  endif()
  set(TES_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
endif()

set(TES_ROOT ${CMAKE_SOURCE_DIR})
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

# tes_library(<name> [DEPS ...] [PRIVATE_DEPS ...] [PRECOMPILE <header> ...] [NO_UNITY])
# One static library per subsystem folder, made of every .cpp below the folder
# except those under tests/ and under a sub-folder that is a library itself. Every library sees the tree from engine/ (and
# tesedit4/), so includes read "platform/wxString.h"; the layer check script
# keeps the include arrows pointing down.
# PRECOMPILE names the heavy third-party headers (<SDL.h>, <GL/glew.h>) that
# the library's files include, built once into a precompiled header; name
# only those whose precompiling measurably shortens the cold build.
# NO_UNITY sets apart a library whose unity build measured slower than its
# plain one.
function(tes_library name)
  cmake_parse_arguments(ARG "NO_UNITY" "" "DEPS;PRIVATE_DEPS;PRECOMPILE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  # A sub-folder with a CMakeLists.txt of its own is a library of its own
  # (shaders under workspaces).
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(nested_list ${nested})
    get_filename_component(nested_dir ${nested_list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${TES_ROOT}/engine ${TES_ROOT}/tesedit4)
  # The editor's libraries build without a warning, and keep it so.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tesedit4(/|$)")
    target_compile_options(${name} PRIVATE -Werror)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(TES_FUZZ_LIBRARY_COVERAGE)
    target_compile_options(${name} PRIVATE ${TES_FUZZ_COVERAGE})
  endif()
  if(TES_UNITY AND NOT ARG_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
  endif()
  if(TES_PCH AND ARG_PRECOMPILE)
    tes_precompile(${name} PRIVATE ${ARG_PRECOMPILE})
  endif()
endfunction()

# tes_library_headers(<library> <imported target> ...): the library compiles
# against the targets' headers without linking them. It opens them the first
# time a feature needs them (platform/LibraryFunctions.h), so the programs
# start without mapping them; tests that call them directly link them.
function(tes_library_headers name)
  foreach(target ${ARGN})
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_COMPILE_OPTIONS>)
  endforeach()
endfunction()

# clang stamps a precompiled header with its headers' times unless told not
# to, and ccache then cannot reuse what is built with it.
function(tes_precompile target)
  target_precompile_headers(${target} ${ARGN})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# The test files are compiled without the optimiser: nine tenths of their
# compiling is the optimiser and the code generator working through the
# expanded assertions, and -O0 halves it, while the sanitizers check the same
# and the engine code under test keeps the optimisation of CMAKE_CXX_FLAGS.
set(TES_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation of the test files, the fuzz harnesses and the benchmarks of a sanitized build (empty: that of CMAKE_CXX_FLAGS)")

# GoogleTest's header is most of what a test file parses: every test
# executable reuses one precompiled copy. A test target that adds compile
# options or defines a macro otherwise than the others cannot share it (clang
# refuses the header); give such files SKIP_PRECOMPILE_HEADERS.
find_package(GTest)
if(TES_TESTS AND TES_PCH)
  set(source ${CMAKE_BINARY_DIR}/tes_test_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header of the tests is built with this file.\n")
  add_library(tes_test_pch OBJECT ${source})
  target_link_libraries(tes_test_pch PRIVATE GTest::gtest)
  target_compile_definitions(tes_test_pch PRIVATE TES_SOURCE_DIR="${TES_ROOT}")
  target_compile_options(tes_test_pch PRIVATE ${TES_TEST_OPTIMIZE})
  tes_precompile(tes_test_pch PRIVATE <gtest/gtest.h>)
endif()

# tes_test_entries(<name> LABELS <label> ... PROPERTIES <property> <value> ... [RUNNER_OPTIONS <option> ...]
#                  [KIND benchmark] [ENTRIES <entries' name>])
# A GoogleTest executable as several CTest entries, so a long one spreads over
# the cores: after each link cmake/TesTestEntries.cmake deals its suites out to
# one entry per TES_TESTS_PER_ENTRY tests, "<name>.<i>of<n>". A suite's tests
# stay in one process, in their order, as they were written to run. Each
# entry carries the properties given and the executable's name as a label
# (ctest -L <name> runs them all), and writes its GoogleTest report to
# Testing/gtest/<entry>.json for the test command's list of slow tests.
# scripts/run-test-entry.sh runs it with the RUNNER_OPTIONS (a crash of the
# leak checker's own tracer after every test passed is run once more).
# KIND benchmark: a Google Benchmark program, its benchmarks dealt out to one
# entry per TES_BENCHES_PER_ENTRY, each run with --benchmark_filter by
# scripts/run-test-entry.sh --benchmark (its environment and checks are the
# PROPERTIES'; a crash of the leak checker's tracer after every benchmark
# ran is run once more, as for the tests).
# ENTRIES names the entries when they are not named after the executable.
set(TES_TESTS_PER_ENTRY 20 CACHE STRING "Tests of one executable that make one CTest entry")
set(TES_BENCHES_PER_ENTRY 10 CACHE STRING "Benchmarks of the benchmark program that make one CTest entry")
# test.sh runs two side by side; 1 runs them one after another.
set(TES_TEST_LANES 1 CACHE STRING "How many of the real programs' roads run side by side (1 or 2)")
# The roads' executables and the programs they drive: test.sh builds these
# first and runs the roads while the rest builds.
if(TES_TESTS AND NOT TARGET tes_roads)
  add_custom_target(tes_roads)
endif()
function(tes_test_entries name)
  cmake_parse_arguments(ARG "" "KIND;ENTRIES" "LABELS;PROPERTIES;RUNNER_OPTIONS" ${ARGN})
  if(NOT ARG_ENTRIES)
    set(ARG_ENTRIES ${name})
  endif()
  set(entries_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_entries.cmake)
  set(per_entry ${TES_TESTS_PER_ENTRY})
  # The entry's command as the generated file gives it to add_test: "${filter}"
  # and "${entry}" are that file's own variables.
  set(run_entry "[==[${TES_ROOT}/scripts/run-test-entry.sh]==]" ${ARG_RUNNER_OPTIONS} "[==[$<TARGET_FILE:${name}>]==]"
      --gtest_brief=1 [=["--gtest_filter=${filter}"]=]
      "\"--gtest_output=json:${CMAKE_BINARY_DIR}/Testing/gtest/\${entry}.json\"")
  if(ARG_KIND STREQUAL "benchmark")
    set(per_entry ${TES_BENCHES_PER_ENTRY})
    set(run_entry "[==[${TES_ROOT}/scripts/run-test-entry.sh]==]" --benchmark "[==[$<TARGET_FILE:${name}>]==]"
        [=["--benchmark_filter=${filter}"]=])
  endif()
  list(JOIN run_entry " " run_entry)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${name}> -DNAME=${ARG_ENTRIES}
            -DTESTS_PER_ENTRY=${per_entry} -DOUTPUT=${entries_file} -DKIND=${ARG_KIND}
            -P ${TES_ROOT}/cmake/TesTestEntries.cmake
    VERBATIM)
  set(properties "    set_tests_properties(\"\${entry}\" PROPERTIES LABELS [==[${ARG_LABELS}]==])\n")
  set(rest ${ARG_PROPERTIES})
  while(rest)
    list(POP_FRONT rest property value)
    string(APPEND properties "    set_tests_properties(\"\${entry}\" PROPERTIES ${property} [==[${value}]==])\n")
  endwhile()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS [==[${entries_file}]==])
  include([==[${entries_file}]==])
  foreach(entry filter IN ZIP_LISTS tes_entry_names tes_entry_filters)
    add_test(\"\${entry}\" ${run_entry})
${properties}  endforeach()
else()
  add_test(${ARG_ENTRIES}_NOT_BUILT ${ARG_ENTRIES}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# tes_test(<name> SOURCES ... LIBS ... [DISPLAY] [OWN_DISPLAY] [LANE <resource> [LANE_SLOTS <n>]] [NO_UNITY] [PRECOMPILE <header> ...])
# tes_library_tests(<library> [LIBS ...] [DISPLAY] [PRECOMPILE <header> ...]): the library's tests/*.cpp
# as one test executable "<library>_tests".
# A GoogleTest executable, run as several CTest entries. DISPLAY marks tests
# that open a window: the test command runs the whole suite under xvfb-run.
# Entries of executables naming the same LANE run one after another, or,
# with TES_TEST_LANES 2, each holds one of the two lanes of that resource
# while it runs (LANE_SLOTS 2 takes both, so the entry runs beside no other
# entry of its lane; test.sh hands CTest the resource file, and without one
# CTest lets them all run at once).
# OWN_DISPLAY entries run on a virtual display of their own
# (scripts/run-test-entry.sh): tests that warp the pointer and click must not
# share the one pointer of the suite's display with other programs' windows.
# The test files are built in unity batches like the libraries (half the
# compiler's time: most of it is the headers every test file parses), so
# helpers in a test file's anonymous namespace need names of their own.
# NO_UNITY sets apart a program whose files are whole scenarios written to
# stand alone (the demo's players share their constants by name).
# SERIAL entries run while no other entry runs: tests of real-time behaviour
# (a picture shown with its sound) that a loaded machine would fail.
# SCREEN sets the size of an own display ("1920x1080x24"; 1280x720x24 unless
# said): a virtual X server has no window manager to fit a window to it.
# PRECOMPILE gives the executable a precompiled header of its own, of the
# headers named and GoogleTest's, instead of the shared GoogleTest one.
function(tes_test name)
  cmake_parse_arguments(ARG "DISPLAY;OWN_DISPLAY;NO_UNITY;SERIAL" "LANE;LANE_SLOTS;SCREEN" "SOURCES;LIBS;PRECOMPILE" ${ARGN})
  if(NOT TES_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(TES_UNITY AND NOT ARG_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TES_SOURCE_DIR="${TES_ROOT}")
  target_compile_options(${name} PRIVATE ${TES_TEST_OPTIMIZE})
  if(TES_PCH AND ARG_PRECOMPILE)
    tes_precompile(${name} PRIVATE ${ARG_PRECOMPILE} <gtest/gtest.h>)
  elseif(TARGET tes_test_pch)
    target_precompile_headers(${name} REUSE_FROM tes_test_pch)
  endif()
  set(properties ENVIRONMENT "TES_SOURCE_DIR=${TES_ROOT}" TIMEOUT ${TES_TEST_TIMEOUT})
  set(labels ${name})
  if(ARG_DISPLAY)
    list(APPEND labels display)
    target_sources(${name} PRIVATE ${TES_ROOT}/cmake/support/KeepGlDriverLoaded.cpp)
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
    # Mesa's llvmpipe registers the unwind tables of the code it compiles;
    # the slow unwinder on every malloc then deadlocks inside libgcc's
    # unwinder (it allocates under its own lock). The fast one still finds
    # the system libraries the leak suppressions name.
    list(APPEND properties ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=string_append::fast_unwind_on_malloc=1")
  endif()
  if(ARG_LANE)
    # The entries on lanes are chains as long as half the rest of the suite:
    # a fresh clone has no timings for CTest to order by, so left in their
    # place (the cross-subsystem tests come last) they ran alone at the end
    # with the other processors idle. A high cost starts them first, and the
    # rest fills the processors beside them.
    if(NOT ARG_LANE_SLOTS)
      set(ARG_LANE_SLOTS 1)
    endif()
    # test.sh runs the lanes' entries in a CTest of their own beside the rest.
    list(APPEND labels lane)
    add_dependencies(tes_roads ${name})
    if(TES_TEST_LANES GREATER 1)
      list(APPEND properties RESOURCE_GROUPS "${ARG_LANE}:${ARG_LANE_SLOTS}" COST 10000)
    else()
      list(APPEND properties RESOURCE_LOCK ${ARG_LANE} COST 10000)
    endif()
  endif()
  if(ARG_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
    list(APPEND labels serial)
  endif()
  set(runner_options)
  if(ARG_OWN_DISPLAY AND ARG_SCREEN)
    set(runner_options --own-display=${ARG_SCREEN})
  elseif(ARG_OWN_DISPLAY)
    set(runner_options --own-display)
  endif()
  tes_test_entries(${name} LABELS ${labels} PROPERTIES ${properties} RUNNER_OPTIONS ${runner_options})
endfunction()

# tes_test_mode(<name> <suffix> <VAR=value>...): the CTest entries of test
# executable <name> once more, each named with the suffix and run with the
# environment given (the script code's interpreted mode, say).
function(tes_test_mode name suffix)
  if(NOT TARGET ${name})
    return()
  endif()
  set(environment "TES_SOURCE_DIR=${TES_ROOT}" ${ARGN})
  set(entries_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_entries.cmake)
  set(reports ${CMAKE_BINARY_DIR}/Testing/gtest)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}${suffix}_tests.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS [==[${entries_file}]==])
  include([==[${entries_file}]==])
  foreach(entry filter IN ZIP_LISTS tes_entry_names tes_entry_filters)
    add_test(\"\${entry}${suffix}\" [==[${TES_ROOT}/scripts/run-test-entry.sh]==] [==[$<TARGET_FILE:${name}>]==] --gtest_brief=1 \"--gtest_filter=\${filter}\"
             \"--gtest_output=json:${reports}/\${entry}${suffix}.json\")
    set_tests_properties(\"\${entry}${suffix}\" PROPERTIES LABELS [==[${name}]==] TIMEOUT ${TES_TEST_TIMEOUT}
                         ENVIRONMENT [==[${environment}]==])
  endforeach()
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

function(tes_library_tests lib)
  cmake_parse_arguments(ARG "DISPLAY" "" "LIBS;PRECOMPILE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(display)
  if(ARG_DISPLAY)
    set(display DISPLAY)
  endif()
  set(precompile)
  if(ARG_PRECOMPILE)
    set(precompile PRECOMPILE ${ARG_PRECOMPILE})
  endif()
  tes_test(${lib}_tests SOURCES ${sources} LIBS ${lib} ${ARG_LIBS} ${display} ${precompile})
endfunction()

# tes_bench(<name> SOURCES ... LIBS ...): built, never timed by CI. Google
# Benchmark's header and the standard headers bench/PairedBench.h includes
# are a third of each benchmark file's compiling: precompiled once.
function(tes_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  # A sanitized build runs its benchmarks only once, as a check that each
  # still works: their files compile as the tests do.
  if(TES_SANITIZE)
    target_compile_options(${name} PRIVATE ${TES_TEST_OPTIMIZE})
  endif()
  if(TES_PCH)
    tes_precompile(${name} PRIVATE <benchmark/benchmark.h> <algorithm> <chrono> <functional> <string> <vector>)
  endif()
endfunction()

# tes_fuzzer(<name> SOURCES ... LIBS ... CORPUS <dir>)
# A libFuzzer harness plus a CTest entry that runs it for a short bounded time,
# starting from the seed corpus (which always runs whole); new inputs go to a
# folder in the build tree. The bounded runs share one budget of wall time:
# each gets its even share less a second for its start, its seeds and the
# leak check at its end, at most TES_FUZZ_SECONDS and at least one second.
# scripts/fuzz-long.sh runs one harness for as long as asked.
set(TES_FUZZ_SECONDS 3 CACHE STRING "Most seconds one fuzzer runs in the test command")
set(TES_FUZZ_BUDGET 120 CACHE STRING "Seconds all the bounded fuzz runs of the test command take together")
function(tes_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The libraries carry the coverage the fuzzer follows; a harness only
  # hands them its input and compiles as the tests do.
  target_compile_options(${name} PRIVATE ${TES_FUZZ_COVERAGE} ${TES_TEST_OPTIMIZE})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}
    COMMAND ${TES_ROOT}/scripts/run-fuzzer.sh $<TARGET_FILE:${name}> ${ARG_CORPUS}
            ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus $<TARGET_PROPERTY:tes_fuzz_budget,TES_SECONDS_EACH>)
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
  set_property(TARGET tes_fuzz_budget APPEND PROPERTY TES_FUZZERS ${name})
endfunction()

# Splits the budget once every directory has added its harnesses.
function(tes_fuzz_split_budget)
  get_target_property(fuzzers tes_fuzz_budget TES_FUZZERS)
  list(LENGTH fuzzers count)
  set(each ${TES_FUZZ_SECONDS})
  if(count GREATER 0)
    math(EXPR share "${TES_FUZZ_BUDGET} / ${count} - 1")
    if(share LESS each)
      set(each ${share})
    endif()
  endif()
  if(each LESS 1)
    set(each 1)
    message(WARNING "${count} fuzzers at one second each run past the budget of ${TES_FUZZ_BUDGET} s")
  endif()
  set_target_properties(tes_fuzz_budget PROPERTIES TES_SECONDS_EACH ${each})
endfunction()

if(TES_FUZZ)
  add_library(tes_fuzz_budget INTERFACE)
  set_target_properties(tes_fuzz_budget PROPERTIES TES_FUZZERS "")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tes_fuzz_split_budget)
endif()
