# Build settings and the helpers every library, test, benchmark and fuzzer uses.

find_program(TES_CCACHE ccache)
if(TES_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TES_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TES_CCACHE})
endif()

add_compile_options(-Wall -Wextra)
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
if(TES_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TES_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(TES_ROOT ${CMAKE_SOURCE_DIR})
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

# tes_library(<name> [DEPS ...] [PRIVATE_DEPS ...])
# One static library per subsystem folder, made of every .cpp below the folder
# except those under tests/. Every library sees the tree from engine/ (and
# tesedit4/), so includes read "platform/wxString.h"; the layer check script
# keeps the include arrows pointing down.
function(tes_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${TES_ROOT}/engine ${TES_ROOT}/tesedit4)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(TES_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# tes_test(<name> SOURCES ... LIBS ... [DISPLAY])
# tes_library_tests(<library> [LIBS ...]): the library's tests/*.cpp as one test
# executable "<library>_tests".
# A GoogleTest executable registered as one CTest test. DISPLAY marks tests
# that open a window: the test command runs the whole suite under xvfb-run.
find_package(GTest)
function(tes_test name)
  cmake_parse_arguments(ARG "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TES_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TES_SOURCE_DIR="${TES_ROOT}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TES_SOURCE_DIR=${TES_ROOT}")
  if(ARG_DISPLAY)
    set_tests_properties(${name} PROPERTIES LABELS display)
    # Mesa's llvmpipe registers the unwind tables of the code it compiles;
    # the slow unwinder on every malloc then deadlocks inside libgcc's
    # unwinder (it allocates under its own lock). The fast one still finds
    # the system libraries the leak suppressions name.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 "LSAN_OPTIONS=string_append::fast_unwind_on_malloc=1")
  endif()
endfunction()

function(tes_library_tests lib)
  cmake_parse_arguments(ARG "DISPLAY" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(display)
  if(ARG_DISPLAY)
    set(display DISPLAY)
  endif()
  tes_test(${lib}_tests SOURCES ${sources} LIBS ${lib} ${ARG_LIBS} ${display})
endfunction()

# tes_bench(<name> SOURCES ... LIBS ...): built, never timed by CI.
function(tes_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# tes_fuzzer(<name> SOURCES ... LIBS ... CORPUS <dir>)
# A libFuzzer harness plus a CTest entry that runs it for a short bounded time,
# starting from the seed corpus; new inputs go to a folder in the build tree.
set(TES_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzzer runs in the test command")
function(tes_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}
    COMMAND ${TES_ROOT}/scripts/run-fuzzer.sh $<TARGET_FILE:${name}> ${ARG_CORPUS}
            ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus ${TES_FUZZ_SECONDS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
