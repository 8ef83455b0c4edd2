#!/usr/bin/env bash
# run-fuzzer.sh <harness> <seed corpus> <work corpus> <seconds>
# Runs one libFuzzer harness for a bounded time. New inputs go to the work
# folder so the seed corpus in the source tree stays as committed. A harness's
# own libFuzzer flags, one a line ('#' starts a comment), are in
# fuzz/<name>.options beside its source.
set -euo pipefail
harness=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work"
name=$(basename "$harness")
options=$(cd "$(dirname "$0")/.." && pwd)/fuzz/${name#fuzz_}.options
flags=()
if [ -f "$options" ]; then
  mapfile -t flags < <(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$options")
fi
# A loading harness allocates thousands of times an input; the slow unwinder
# on each took a fifth of its time. The fast one still names the system
# libraries the leak suppressions match.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=1"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=1"
# Naming each newly covered function costs a symbolizer call, half the run's
# time when the run is a few seconds.
exec "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -print_funcs=0 "${flags[@]}" "$work" "$seeds"
