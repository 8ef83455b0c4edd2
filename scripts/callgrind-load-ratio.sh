#!/usr/bin/env bash
# callgrind-load-ratio.sh [tesbench]
# The project-loading ratios in instructions instead of seconds: runs each
# load benchmark under callgrind and divides the instructions spent in the
# loader by those of its baseline (both sides run the same number of times).
# Steady on a busy machine, where wall time is not. Where there is more than
# one processor the binary project's block is inflated on a thread of its own
# beside the reading: its instructions count for the loader too, so the figure
# is the whole work, not the wall time. Takes a few minutes.
# Build first: cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#              -DTES_TESTS=OFF -DTES_BENCH=ON && cmake --build build/release
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build/release/bench/tesbench}
if [ ! -x "$bench" ]; then
  echo "no $bench: build the benchmarks first (see the top of this script)" >&2
  exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is missing: run scripts/install-deps.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inclusive instructions of the first function whose name starts with $2
# in callgrind_annotate's listing "<count> (<share>)  <file>:<function>".
instructions() {
  awk -v name="$2" '{
      line = $0; sub(/^ */, "", line)
      split(line, f, " ")
      fn = substr(line, index(line, ":") + 1)
      if (index(fn, name) == 1) { gsub(",", "", f[1]); print f[1]; exit }
    }' "$1"
}

# ratio <benchmark> <label> <loader side> <baseline side> [loader's thread]
ratio() {
  local out=$work/$1
  valgrind --tool=callgrind --callgrind-out-file="$out.cg" "$bench" --benchmark_filter="^$1/" >"$out.txt" 2>&1
  if grep -q "ERROR OCCURRED" "$out.txt"; then
    grep "ERROR OCCURRED" "$out.txt" >&2
    exit 1
  fi
  callgrind_annotate --inclusive=yes --threshold=100 "$out.cg" >"$out.annotated" 2>/dev/null
  local loader baseline
  loader=$(instructions "$out.annotated" "$3")
  baseline=$(instructions "$out.annotated" "$4")
  if [ -z "$loader" ] || [ -z "$baseline" ]; then
    echo "$1: $3 or $4 not found in the profile" >&2
    exit 1
  fi
  # On one processor the block is inflated inside the load: counted already.
  if [ -n "${5:-}" ] && [ "$(nproc)" -gt 1 ]; then
    local thread
    thread=$(instructions "$out.annotated" "$5")
    if [ -z "$thread" ]; then
      echo "$1: $5 not found in the profile" >&2
      exit 1
    fi
    loader=$((loader + thread))
  fi
  awk -v l="$loader" -v b="$baseline" -v label="$2" \
    'BEGIN { printf "%s: instruction ratio %.3f (%s / %s)\n", label, l / b, l, b }'
}

# The sides as the harness times them: the std::function of each side's run.
side="std::_Function_handler<bool (), (anonymous namespace)::"
ratio BM_XmlLoadAgainstBareParse "XML load / read and bare parse" "${side}LoadSide(" \
  "${side}BM_XmlLoadAgainstBareParse("
ratio BM_KbinLoadAgainstInflate "KBIN load / read and inflate" "${side}LoadSide(" \
  "${side}CompareKbinLoad(" "TBackgroundInflate::Entry("
