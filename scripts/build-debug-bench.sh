#!/bin/sh
# Builds the debugger's and the consoles' benchmarks (bench/debug_bench.cpp,
# bench/debug_console_bench.cpp, bench/debug_gui_bench.cpp) alone in an
# optimised g++ build and runs it: the sanitised test build is too slow and
# too noisy for its ratios, and the whole benchmark program needs the whole
# engine. Arguments go to the benchmark (e.g. --benchmark_filter=LuaLoop).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc \
  -DCMAKE_CXX_COMPILER=g++ -DTES_TESTS=OFF -DTES_BENCH=ON >/dev/null
cmake --build "$build" -j3 --target tes_debug_bench
exec "$build/bench/tes_debug_bench" "$@"
