#!/bin/sh
# Builds bench/debug_bench.cpp alone against an optimised g++ build of the
# debugger's libraries and runs it: the sanitised test build is too slow and
# too noisy for its ratios, and the whole benchmark program needs the whole
# engine. Arguments go to the benchmark (e.g. --benchmark_filter=LuaLoop).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
libs="tes_debug tes_lua tes_animation tes_files tes_schema tes_store tes_platform"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc \
  -DCMAKE_CXX_COMPILER=g++ -DTES_TESTS=OFF -DTES_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j3 --target $libs
archives=""
for lib in $libs; do
  archives="$archives $(find "$build/engine" -name "lib$lib.a")"
done
multiarch=$(gcc -print-multiarch)
# shellcheck disable=SC2046,SC2086
g++ -O2 -DNDEBUG -std=c++20 -I"$root/engine" -I"$root/bench" -isystem /usr/include/lua5.4 \
  "$root/bench/debug_bench.cpp" -o "$build/debug_bench" $archives \
  "/usr/lib/$multiarch/liblua5.4-socket.a" "/usr/lib/$multiarch/liblua5.4-mime.a" \
  "/usr/lib/$multiarch/libbenchmark_main.a" -lbenchmark $(pkg-config --libs lua5.4-c++ sdl2 zlib) -lpthread
exec "$build/debug_bench" "$@"
