#!/usr/bin/env bash
# Installs what is missing, builds everything with clang + ASan/UBSan (the same
# objects serve the tests and the fuzzers), checks the include layers and runs
# every test, the bounded fuzz runs included, under a virtual X display.
# Ends with the time of each phase and the ten slowest tests.
set -euo pipefail
cd "$(dirname "$0")"

phase_names=() phase_seconds=()
# phase <name> <command...>: runs the command and notes how long it took.
phase() {
  local name=$1 began=$SECONDS status=0
  shift
  "$@" || status=$?
  phase_names+=("$name") phase_seconds+=($((SECONDS - began)))
  return $status
}

phase dependencies scripts/install-deps.sh
# The include layers, and the roads' waits (none sleeps instead of waiting
# for what it can see), with the wait check's own test.
static_checks() {
  python3 scripts/check-layers.py &&
    python3 scripts/check-waits.py &&
    python3 -m unittest discover -q -s scripts/tests -p "*_test.py"
}
phase "layer check" static_checks

# An entry that runs past its limit counts as hung: ten minutes on a large
# machine, stretched by the factor the tests' own waits take
# (engine/platform/tests/TestDeadline.h): fewer processors, more runnable
# tasks than processors, or TES_TEST_TIME_FACTOR. Every entry gets it as its
# own limit (an entry's limit outweighs ctest's --timeout).
ENTRY_TIMEOUT=$(awk -v n="$(nproc)" -v online="$(getconf _NPROCESSORS_ONLN)" \
  -v given="${TES_TEST_TIME_FACTOR:-}" 'BEGIN {
  f = 8 / (n < 1 ? 1 : n); f = f < 1 ? 1 : (f > 4 ? 4 : f)
  if ((getline line < "/proc/loadavg") > 0 && online > 0) {
    split(line, fields, " "); split(fields[4], tasks, "/")
    load = fields[1] + 0; if (tasks[1] - 1 > load) load = tasks[1] - 1
    load /= online; load = load > 8 ? 8 : load; if (load > f) f = load
  }
  if (given ~ /^[0-9]*\.?[0-9]+$/ && given + 0 > 0 && given + 0 < 1000) f = given + 0
  printf "%d", 600 * f }')
# Whether other work keeps every processor busy at the start: the fewest
# tasks found runnable over half a second, this reading's own left out (the
# minute's load average still carries what ran just before, as the
# installation).
other_work_fills_the_processors() {
  local fewest=-1 now _
  for _ in 1 2 3 4 5; do
    now=$(awk '/^procs_running/ { print $2 - 1 }' /proc/stat)
    if [ "$fewest" -lt 0 ] || [ "$now" -lt "$fewest" ]; then fewest=$now; fi
    sleep 0.1
  done
  [ "$fewest" -ge "$(getconf _NPROCESSORS_ONLN)" ]
}
# On a quiet machine the suite lowers the priority of what can wait (the rest
# of the build and the unit entries; the ThreadSanitizer and Release builds
# lower still) so that the roads, whose programs answer a display, get the
# processors first. No other work is behind them then, so the limit above
# stays the share every entry gets. On a machine whose processors other work
# fills, that lowering would hand the processors to that work instead (an
# entry at nice 10 beside programs at 0 gets a tenth of their share, which
# no limit from the load follows): there everything runs at the suite's own
# priority, the roads keeping their lead by their two lanes of their own,
# and the factor from the load is again the share each part gets.
LOWER=(nice -n 10) SIDE_NICE=19
if other_work_fills_the_processors; then
  LOWER=() SIDE_NICE=0
  echo "Other work fills the processors ($(cut -d' ' -f1-4 /proc/loadavg)): the suite runs at its own priority throughout."
fi
BUILD=build/test
export CC=clang CXX=clang++
# A fresh clone elsewhere (as CI makes) still hits the compiler cache.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
# The fuzz harnesses run a few seconds each here, their seeds and random
# changes of them; the libraries' coverage, which guides a long run
# (scripts/fuzz-long.sh builds its own), is left out: it cost the cold build
# a tenth and the tests of the file readers a quarter of their time.
build() {
  cmake -S . -B "$BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="-O1 -gline-tables-only" \
    -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DTES_SANITIZE=ON -DTES_FUZZ=ON -DTES_FUZZ_LIBRARY_COVERAGE=OFF -DTES_TESTS=ON -DTES_BENCH=ON \
    -DTES_TEST_LANES=2 -DTES_TEST_TIMEOUT="$ENTRY_TIMEOUT" &&
    cmake --build "$BUILD" --target tes_roads
}
# The roads' programs first (most of the tree): the roads start while the
# rest builds beside them (below).
phase build build
# The picture preloader's threads, the binary project's inflate beside its
# reading, the UI toolkit's posted events and CallAfter, script syntax trees
# built on two threads, script names read while others are entered, guarded
# script calls failing on two threads, script object counts and texts shared
# by two threads, a script tone heard through
# the audio device while the main thread runs behaviours, Lua
# parsed by the editor and its indexing thread at once, sound strips
# reloaded while voices play, and the editor's HTTP transfers on their
# workers, a second time under ThreadSanitizer: only their
# test executables and the libraries they need are built, without the
# optimiser: the race checks see the same accesses, the build takes a quarter
# less and these few tests run seconds either way.
TSAN_BUILD=build/tsan
tsan_build() {
  cmake -S . -B "$TSAN_BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="-O0 -gline-tables-only -fsanitize=thread" \
    -DCMAKE_CXX_FLAGS="-O0 -gline-tables-only -fsanitize=thread" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DTES_SANITIZE=OFF -DTES_FUZZ=OFF -DTES_TESTS=ON -DTES_BENCH=OFF &&
    cmake --build "$TSAN_BUILD" --target tes_render_preloader_tests tes_files_tests tes_toolkit_thread_tests tes_sound_thread_tests tes_sound_movie_thread_tests tes_debug_thread_tests \
      tes_orlin_analysis_tests tes_orlin_frontend_tests tes_orlin_codegen_tests tes_orlin_services_thread_tests tes_jobs_thread_tests \
      tes_game_scripting_tests tes_editor_search_thread_tests tes_texts_thread_tests tes_http_tests
}
# The binary project's loaders once more as shipped (optimized, no
# sanitizer): the reading beside the inflate depends on timing that the
# instrumented builds do not show. And the script tool's peak memory on a
# long script, which only the optimised tool shows, and the heap it grows at
# its start into huge pages, which is the C library's only without a
# sanitizer.
RELEASE_BUILD=build/release-tests
release_build() {
  cmake -S . -B "$RELEASE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTES_SANITIZE=OFF -DTES_FUZZ=OFF -DTES_TESTS=ON -DTES_BENCH=OFF &&
    cmake --build "$RELEASE_BUILD" --target tes_files_tests tes_orlin_memory_tests tes_platform_tests
}
# Both builds run beside the tests at the lowest priority: many tests wait
# on a display, a player's frames or the sound device and leave processors
# idle, which the builds take; a test that wants a processor gets it first.
# (On a busy machine they run at the suite's priority: SIDE_NICE, above.)
# They run in a process group of their own, so that once the tests are done
# all of their processes (cmake, ninja, the compilers it started) can be
# given the suite's priority back (raise_side_builds). Their output follows
# the tests'.
SIDE_LOG=$(mktemp) SIDE_GROUP=$(mktemp)
side_builds=
stop_side_builds() {
  [ -n "$side_builds" ] && kill -0 "$side_builds" 2>/dev/null && [ -s "$SIDE_GROUP" ] &&
    kill -TERM -- "-$(cat "$SIDE_GROUP")" 2>/dev/null
  return 0
}
trap 'stop_side_builds; rm -f "$SIDE_LOG" "$SIDE_GROUP"' EXIT
export TSAN_BUILD RELEASE_BUILD
export -f tsan_build release_build
start_side_builds() {
  side_began=$SECONDS
  setsid --wait nice -n "$SIDE_NICE" bash -c 'echo $$ >"$1" && tsan_build && release_build' side-builds "$SIDE_GROUP" \
    >"$SIDE_LOG" 2>&1 &
  side_builds=$!
}
# Once the tests are done nothing of the suite needs the processors before
# the two builds, and a busy machine would leave them only its idle moments
# (at nice 19 beside programs at 0, about a seventieth of a processor each):
# they get the suite's own priority. A process that is not privileged may
# not take back a priority it gave up; there they are stopped and started
# again at it, and ninja takes up where it stopped.
raise_side_builds() {
  kill -0 "$side_builds" 2>/dev/null && [ "$SIDE_NICE" -ne 0 ] && [ -s "$SIDE_GROUP" ] || return 0
  local leader own
  leader=$(cat "$SIDE_GROUP") own=$(($(ps -o ni= -p $$)))
  if renice -n "$own" -p "$leader" >/dev/null 2>&1; then
    # Every process of their session: ninja starts each compiler in a
    # process group of its own. One that ends meanwhile is no matter.
    ps -o pid= -s "$leader" | xargs -r renice -n "$own" -p >/dev/null 2>&1 || true
    return 0
  fi
  echo "The ThreadSanitizer and Release builds start again at the suite's priority."
  stop_side_builds
  wait "$side_builds" || true
  : >"$SIDE_GROUP"
  (tsan_build && release_build) >>"$SIDE_LOG" 2>&1 &
  side_builds=$!
}

export XDG_DATA_HOME
XDG_DATA_HOME=$(mktemp -d)
trap 'stop_side_builds; rm -rf "$XDG_DATA_HOME" "$SIDE_LOG" "$SIDE_GROUP"' EXIT
export SDL_AUDIODRIVER=dummy
# Mesa's software rasteriser draws every window the tests open, and by
# default with a thread per processor. An idle demo player on a 2-processor
# pin took 1.7 processors that way for 36 frames a second, and 1.0 with one
# thread for 32: the second thread bought four frames a second for 0.7 of a
# processor. The roads run two players or editors at once beside the build,
# which gets that time back.
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
# Without a session bus, libdbus (which SDL asks for a thread's priority)
# starts one by forking the calling process; a child forked from a threaded,
# sanitized test can hang on a lock another thread held at the fork, and the
# test with it (seen: a video test's exit waited on it for minutes). An
# address that names no bus fails at once instead.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/tes-no-session-bus}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The fast unwinder records where every allocation was made: the project's
# code keeps its frame pointers, so its stacks stay whole, and the frame a
# suppression names is the first one in the system library. The slow one
# more than doubled the time of the tests that allocate much.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:fast_unwind_on_malloc=1"

# Each test executable is several CTest entries (cmake/TesBuild.cmake), so
# they spread over every core; an entry that hangs is ended after ten
# minutes. The reports name the slowest tests.
# The editor's and the demo's roads (their real programs, each entry on a
# virtual display of its own) spend most of their time waiting on the
# programs they drive, a quarter of a processor each: they run in a CTest of
# their own, two side by side (a road that needs the debugger's port or
# times the player's sound takes both lanes, cmake/TesBuild.cmake), while
# the rest of the tree builds and then the rest of the suite runs beside
# them, both of which yield them the processors when they want them. The
# entries that time a picture with its sound run last, alone.
LANES_FILE=$PWD/$BUILD/test-lanes.json
echo '{"version": {"major": 1, "minor": 0}, "local": [{"editor_display": [{"id": "0", "slots": 2}]}]}' >"$LANES_FILE"
REPORTS=$PWD/$BUILD/Testing
TSAN_REPORTS=$PWD/$TSAN_BUILD/Testing
rm -rf "$REPORTS/gtest" "$TSAN_REPORTS/gtest" "$TSAN_REPORTS/direct"
ROADS_LOG=$(mktemp)
trap 'stop_side_builds; rm -rf "$XDG_DATA_HOME" "$SIDE_LOG" "$SIDE_GROUP" "$ROADS_LOG"' EXIT
run_tests() {
  local status=0 built=0 roads began=$SECONDS
  ctest --test-dir "$BUILD" --output-on-failure --timeout "$ENTRY_TIMEOUT" -L '^lane$' -j 2 --resource-spec-file "$LANES_FILE" \
    --output-junit "$REPORTS/roads.xml" >"$ROADS_LOG" 2>&1 &
  roads=$!
  "${LOWER[@]}" cmake --build "$BUILD" || { built=$? && status=$built; }
  echo "The rest of the build: $((SECONDS - began)) s, beside the roads."
  start_side_builds
  # -noreset: an X server resets when its last client goes, and closes a
  # connection made meanwhile (a program starting, a test's next look), so
  # that program runs on without a window (scripts/run-test-entry.sh).
  if [ $built -eq 0 ]; then
    xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
      "${LOWER[@]}" ctest --test-dir "$BUILD" --output-on-failure --timeout "$ENTRY_TIMEOUT" -LE '^(lane|serial)$' -j "$(nproc)" \
      --output-junit "$REPORTS/junit.xml" || status=$?
  fi
  wait "$roads" || status=$?
  echo "The roads:"
  cat "$ROADS_LOG"
  if [ $built -eq 0 ]; then
    xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
      ctest --test-dir "$BUILD" --output-on-failure --timeout "$ENTRY_TIMEOUT" -L '^serial$' --output-junit "$REPORTS/serial.xml" || status=$?
  fi
  return $status
}
status=0
phase tests run_tests || status=$?
# The time the two builds went on after the tests, then their output.
raise_side_builds
side_status=0
phase "side builds" wait "$side_builds" || side_status=$?
echo "The ThreadSanitizer and Release builds ($((SECONDS - side_began)) s beside and after the tests):"
cat "$SIDE_LOG"
if [ $side_status -ne 0 ]; then
  echo "The ThreadSanitizer or Release build failed ($side_status)."
  exit $side_status
fi
# A test executable run without ctest: its output goes to the log and to
# a file the failure summary reads, since its JSON report has no place for
# a sanitizer's report after the last test passed.
DIRECT_LOGS=()
# run_direct <reports folder> <executable> <arguments...>
run_direct() {
  local log=$1/direct/$(basename "$2").log status=0
  shift
  mkdir -p "$(dirname "$log")"
  "$@" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
  if [ $status -ne 0 ]; then
    echo "$(basename "$1") exited with $status." >>"$log"
    DIRECT_LOGS+=("$log")
  fi
  return $status
}
tsan_tests() {
  local status=0
  ctest --test-dir "$TSAN_BUILD" --output-on-failure -L '^(tes_render_preloader_tests|tes_toolkit_thread_tests|tes_sound_thread_tests|tes_sound_movie_thread_tests|tes_debug_thread_tests|tes_orlin_services_thread_tests|tes_jobs_thread_tests|tes_editor_search_thread_tests|tes_texts_thread_tests|tes_http_tests)$' \
    --output-junit "$TSAN_REPORTS/junit.xml" || status=$?
  run_direct "$TSAN_REPORTS" "$TSAN_BUILD"/engine/files/tes_files_tests --gtest_brief=1 \
    --gtest_filter='TBackgroundInflate*:KbinProject.*:KbinFiles.*' \
    --gtest_output="json:$TSAN_REPORTS/gtest/tes_files_tests.json" || status=$?
  run_direct "$TSAN_REPORTS" "$TSAN_BUILD"/engine/orlin/analysis/tes_orlin_analysis_tests --gtest_brief=1 \
    --gtest_filter='SymbolTable.NamesReadWhileOthersAreEntered*' \
    --gtest_output="json:$TSAN_REPORTS/gtest/tes_orlin_analysis_tests.json" || status=$?
  run_direct "$TSAN_REPORTS" "$TSAN_BUILD"/engine/orlin/frontend/tes_orlin_frontend_tests --gtest_brief=1 \
    --gtest_filter='SyntaxTreeEntry.TreesBuiltOnTwoThreads*' \
    --gtest_output="json:$TSAN_REPORTS/gtest/tes_orlin_frontend_tests.json" || status=$?
  run_direct "$TSAN_REPORTS" "$TSAN_BUILD"/engine/orlin/codegen/tes_orlin_codegen_tests --gtest_brief=1 \
    --gtest_filter='GuardTest.TwoThreadsFailingAtOnce*:ScriptObjectThreads.*' \
    --gtest_output="json:$TSAN_REPORTS/gtest/tes_orlin_codegen_tests.json" || status=$?
  run_direct "$TSAN_REPORTS" "$TSAN_BUILD"/engine/game/scripting/tes_game_scripting_tests --gtest_brief=1 \
    --gtest_filter='ScriptAudioSources.AToneScriptIsHeardAtItsLevelThroughTheDevice' \
    --gtest_output="json:$TSAN_REPORTS/gtest/tes_game_scripting_tests.json" || status=$?
  return $status
}
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 phase "TSan tests" tsan_tests || status=$?
RELEASE_REPORTS=$PWD/$RELEASE_BUILD/Testing
rm -rf "$RELEASE_REPORTS/gtest" "$RELEASE_REPORTS/direct"
release_tests() {
  local status=0
  run_direct "$RELEASE_REPORTS" "$RELEASE_BUILD"/engine/files/tes_files_tests --gtest_brief=1 \
    --gtest_filter='TBackgroundInflate*:KbinProject.*:KbinFiles.*' \
    --gtest_output="json:$RELEASE_REPORTS/gtest/tes_files_tests.json" || status=$?
  run_direct "$RELEASE_REPORTS" "$RELEASE_BUILD"/tools/tes_orlin_memory_tests --gtest_brief=1 \
    --gtest_output="json:$RELEASE_REPORTS/gtest/tes_orlin_memory_tests.json" || status=$?
  run_direct "$RELEASE_REPORTS" "$RELEASE_BUILD"/engine/platform/tes_platform_tests --gtest_brief=1 \
    --gtest_filter='LargeBlockTest.*' \
    --gtest_output="json:$RELEASE_REPORTS/gtest/tes_platform_tests.json" || status=$?
  return $status
}
phase "Release tests" release_tests || status=$?

echo "Time of each phase:"
for i in "${!phase_names[@]}"; do
  printf '  %-14s %6d s\n' "${phase_names[$i]}" "${phase_seconds[$i]}"
done
printf '  %-14s %6d s\n' total "$SECONDS"
echo "The ten slowest tests:"
python3 scripts/slowest-tests.py 10 "$REPORTS/junit.xml" "$REPORTS/roads.xml" "$REPORTS/serial.xml" "$REPORTS/gtest" \
  --label TSan "$TSAN_REPORTS/junit.xml" "$TSAN_REPORTS/gtest" \
  --label Release "$RELEASE_REPORTS/gtest"
if [ $status -ne 0 ]; then
  echo "What the failed tests printed of their failures:"
  python3 scripts/failed-tests.py "$REPORTS/junit.xml" "$REPORTS/roads.xml" "$REPORTS/serial.xml" "$TSAN_REPORTS/junit.xml" \
    --logs "${DIRECT_LOGS[@]}"
fi
exit $status
