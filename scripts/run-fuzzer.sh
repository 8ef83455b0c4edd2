#!/usr/bin/env bash
# run-fuzzer.sh <harness> <seed corpus> <work corpus> <seconds>
# Runs one libFuzzer harness for a bounded time. New inputs go to the work
# folder so the seed corpus in the source tree stays as committed.
set -euo pipefail
harness=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work"
# Naming each newly covered function costs a symbolizer call, half the run's
# time when the run is a few seconds.
exec "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -print_funcs=0 "$work" "$seeds"
