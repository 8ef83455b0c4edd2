#!/usr/bin/env bash
# fuzz-long.sh HARNESS SECONDS
# Runs one fuzz harness (HARNESS as "game_load" or
# "fuzz_game_load") for as long as asked, as one process on one core, and
# prints its executions per second, of the wall clock and of the processor
# time it had (the two differ on a busy machine). New inputs collect in
# <build>/fuzz/<name>_long_corpus, so a later run goes on from them; a crash
# leaves its input there too. The harness is built first in build/fuzz, with
# the libraries' coverage that guides a long run (the test build leaves it
# out); BUILD names another, already built folder instead. CPU pins the run to
# that processor. KEEP_LOG=1 keeps libFuzzer's log (its coverage figures) as
# <build>/fuzz/<name>_long.log.
set -euo pipefail
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 HARNESS SECONDS" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1#fuzz_} seconds=$2
build=$(cd "$root" && realpath -m "${BUILD:-build/fuzz}")
harness=$build/fuzz/fuzz_$name
if [ -z "${BUILD:-}" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DTES_SANITIZE=ON -DTES_FUZZ=ON -DTES_FUZZ_LIBRARY_COVERAGE=ON -DTES_TESTS=OFF -DTES_BENCH=OFF >/dev/null &&
    cmake --build "$build" --target "fuzz_$name" >/dev/null || {
    echo "fuzz_$name did not build in $build" >&2
    exit 2
  }
fi
seeds=$root/fuzz/corpus/$name
work=$build/fuzz/${name}_long_corpus
if [ ! -x "$harness" ]; then
  echo "$harness is not built (cmake --build $build --target fuzz_$name)" >&2
  exit 2
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:fast_unwind_on_malloc=0}
export SDL_AUDIODRIVER=dummy
pin=()
[ -n "${CPU:-}" ] && pin=(taskset -c "$CPU")

mkdir -p "$work"
times=$(mktemp)
if [ "${KEEP_LOG:-}" = 1 ]; then
  log=$build/fuzz/${name}_long.log
  trap 'rm -f "$times"' EXIT
else
  log=$(mktemp)
  trap 'rm -f "$log" "$times"' EXIT
fi
status=0
TIMEFORMAT='%U %S'
# Crash inputs are written to the working folder: the work corpus's.
{ time (cd "$work" && "${pin[@]}" "$root/scripts/run-fuzzer.sh" "$harness" "$seeds" "$work" "$seconds" \
  >"$log" 2>&1); } 2>"$times" || status=$?
stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1; }
runs=$(stat number_of_executed_units) rate=$(stat average_exec_per_sec)
if [ $status -ne 0 ] || [ -z "$rate" ]; then
  tail -n 60 "$log" >&2
  echo "fuzz_$name failed (exit $status); inputs in $work" >&2
  exit $(( status == 0 ? 1 : status ))
fi
perBusy=$(awk -v runs="$runs" '{ busy = $1 + $2; printf "%.0f", (busy > 0 ? runs / busy : 0) }' "$times")
echo "fuzz_$name: $rate exec/s ($runs executions in $seconds s; $perBusy per second of processor time)"
if [ "${KEEP_LOG:-}" = 1 ]; then echo "log: $log"; fi
