#!/usr/bin/env bash
# Installs what is missing, builds everything with clang + ASan/UBSan (the same
# objects serve the tests and the fuzzers), checks the include layers and runs
# every test, the bounded fuzz runs included, under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")"
start=$(date +%s)

scripts/install-deps.sh
python3 scripts/check-layers.py

BUILD=build/test
export CC=clang CXX=clang++
# A fresh clone elsewhere (as CI makes) still hits the compiler cache.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DTES_SANITIZE=ON -DTES_FUZZ=ON -DTES_TESTS=ON -DTES_BENCH=ON
cmake --build "$BUILD"
# The picture preloader's threads and the binary project's inflate beside its
# reading, a second time under ThreadSanitizer: only their test executables
# and the libraries they need are built.
TSAN_BUILD=build/tsan
cmake -S . -B "$TSAN_BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="-O1 -gline-tables-only -fsanitize=thread" \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only -fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DTES_SANITIZE=OFF -DTES_FUZZ=OFF -DTES_TESTS=ON -DTES_BENCH=OFF
cmake --build "$TSAN_BUILD" --target tes_render_preloader_tests tes_files_tests tes_toolkit_thread_tests
built=$(date +%s)

export XDG_DATA_HOME
XDG_DATA_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:fast_unwind_on_malloc=0"

status=0
xvfb-run -a -s "-screen 0 1280x720x24" \
  ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" || status=$?
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$TSAN_BUILD" --output-on-failure -R '^tes_render_preloader_tests$' || status=$?
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  "$TSAN_BUILD"/engine/files/tes_files_tests --gtest_brief=1 \
  --gtest_filter='TBackgroundInflate*:KbinProject.*:KbinFiles.*' || status=$?
# The UI toolkit's cross-thread entry points (posted events, CallAfter).
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  "$TSAN_BUILD"/engine/ui/toolkit/tes_toolkit_thread_tests --gtest_brief=1 || status=$?

end=$(date +%s)
echo "build: $((built - start)) s, tests: $((end - built)) s, wall time: $((end - start)) s"
exit $status
