#!/usr/bin/env bash
# ci-timing.sh [COMMIT]
# Runs the test command cold, as CI runs it on a small machine: on a fresh
# clone of the committed tree (HEAD unless told), pinned to two processors
# (taskset -c 0,1, or the list TES_CI_TIMING_CPUS names), with the compiler
# cache turned off. Prints the time of
# the build, the ThreadSanitizer and Release builds (which run beside the
# tests), the tests and the whole run, against the goals of 15 minutes for
# the build of the roads' programs and 45 for the whole. The full output of
# the run is kept in build/ci-timing.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse "${1:-HEAD}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tes-ci-timing.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/build"
log=$root/build/ci-timing.log
# As the guide shows it: from the tree's root, not the machine's.
shown_log=build/ci-timing.log

git clone --quiet --no-checkout "$root" "$work/tree"
git -C "$work/tree" checkout --quiet --detach "$commit"
lines=$(git -C "$work/tree" ls-files -z '*.cpp' '*.h' '*.c' | (cd "$work/tree" && xargs -0 cat) | wc -l)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

status=0
cpus=${TES_CI_TIMING_CPUS:-0,1}
CCACHE_DISABLE=1 taskset -c "$cpus" "$work/tree/test.sh" >"$log" 2>&1 || status=$?
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The phase lines test.sh ends with: "  <phase>   <seconds> s".
seconds() {
  sed -n "s/^  $1 *\([0-9][0-9]*\) s\$/\1/p" "$log" | tail -n 1
}
build=$(seconds build) after_tests=$(seconds "side builds")
# The rest of the tree builds beside the roads, inside the test phase.
rest=$(sed -n 's/^The rest of the build: \([0-9][0-9]*\) s, beside the roads\.$/\1/p' "$log" | tail -n 1)
# The ThreadSanitizer and Release builds run beside the tests.
side=$(sed -n 's/^The ThreadSanitizer and Release builds (\([0-9][0-9]*\) s beside and after the tests):$/\1/p' "$log" | tail -n 1)
tests=$(seconds tests) tsan_tests=$(seconds "TSan tests") total=$(seconds total)
minutes() {
  if [ -n "$1" ]; then printf '%5d s (%d:%02d)' "$1" $(($1 / 60)) $(($1 % 60)); else printf '  (did not run)'; fi
}

echo "ci-timing of $(git -C "$root" log -1 --format='%h %cs' "$commit"): $((lines / 1000)) k lines of C/C++,"
echo "  cold (no compiler cache) on processors $cpus of the $(getconf _NPROCESSORS_ONLN) of $(uname -n)"
echo "  load average before: $load_before, after: $load_after"
echo "  build        $(minutes "$build")   (the roads' programs; goal 900 s)"
echo "  rest of the build, beside the roads: $(minutes "$rest")"
echo "  TSan and Release builds, beside the tests: $(minutes "$side"), $(minutes "$after_tests") of it after them"
if [ -n "$tests" ] && [ -n "$tsan_tests" ]; then
  echo "  tests        $(minutes $((tests + tsan_tests)))   (TSan tests $tsan_tests s of it)"
else
  echo "  tests        $(minutes "$tests")"
fi
echo "  total        $(minutes "$total")   goal 2700 s (45:00)"
[ $status -eq 0 ] || echo "  the test command failed ($status): see $shown_log"
exit $status
