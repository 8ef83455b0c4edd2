#!/usr/bin/env bash
# run-test-entry.sh [--benchmark] [--own-display[=WxHxD]] EXECUTABLE ARGS...
# Runs one CTest entry of a GoogleTest executable, or with --benchmark of a
# Google Benchmark program in its quick mode; with --own-display on a
# virtual X display of its own (1280x720x24 unless a size is given), so that
# the one pointer its tests warp and click with is not moved by the other
# programs on the suite's display.
# LeakSanitizer's own stop-the-world tracer now and then crashes at the exit
# of a process whose tests all passed (more often on a loaded machine with
# Mesa's render threads still winding down); that says nothing about our
# code, so such a run, and only such a run, is repeated once. A test failure
# or a leak report is never repeated.
set -u
# No session bus to start, as in test.sh (where the reason is), also when an
# entry is run on its own.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/tes-no-session-bus}
benchmark=
if [ "${1:-}" = --benchmark ]; then
  benchmark=--benchmark
  shift
fi
# Script functions turn hot at their second call: the code the tests run is
# then mostly hot code, made with every pass, and every function they call
# twice is swapped while they run. Benchmarks measure the program as it
# ships.
[ -z "$benchmark" ] && export TES_ORLIN_HOT=${TES_ORLIN_HOT:-2}
screen=
case "${1:-}" in
--own-display) screen=1280x720x24 ;;
--own-display=*) screen=${1#--own-display=} ;;
esac
if [ -n "$screen" ]; then
  shift
  if command -v xvfb-run >/dev/null; then
    # The server's own messages, shown when the entry fails: a server that
    # went away under the test says so only there.
    # xvfb-run writes to it until its own end.
    xlog=$(mktemp "${TMPDIR:-/tmp}/tes-xvfb.XXXXXX")
    trap 'rm -f "$xlog"' EXIT
    # Without -noreset the server resets whenever its last client goes: a
    # test looks at the display through short connections of its own, and a
    # program connecting while the server reset (an editor starting just as
    # the test closed its look) had its connection closed and ran on without
    # a window, and the test's own next look died of SIGPIPE. On a loaded
    # machine the reset lasts long enough to be met.
    TES_XVFB_LOG=$xlog xvfb-run -a -e "$xlog" -s "-screen 0 $screen -noreset" "$0" $benchmark "$@"
    exit $?
  fi
fi
xlog=${TES_XVFB_LOG:-}
out=$(mktemp "${TMPDIR:-/tmp}/tes-test-entry.XXXXXX")
trap 'rm -f "$out"' EXIT

run() {
  "$@" >"$out" 2>&1
  local status=$?
  cat "$out"
  return $status
}

# A benchmark program's leak check, which the tracer's crash ends, comes
# after every benchmark has run: its table was printed, and none of them
# reported an error.
all_passed() {
  if [ -n "$benchmark" ]; then
    grep -q '^Benchmark  ' "$out" && ! grep -q 'ERROR OCCURRED' "$out"
  else
    grep -q '^\[  PASSED  \]' "$out" && ! grep -q '^\[  FAILED  \]' "$out"
  fi
}

tracer_crash_only() {
  grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
    grep -q '^Tracer caught signal' "$out" &&
    all_passed
}

# A program ended by a signal (SIGKILL, SIGPIPE) leaves no line of its own,
# and what it had written but not yet flushed is lost with it.
say_signal() {
  [ "$1" -gt 128 ] && [ "$1" -lt 160 ] &&
    echo "run-test-entry: the test program was ended by signal $(($1 - 128)) (SIG$(kill -l $(($1 - 128)) 2>/dev/null))"
  return 0
}

run "$@" && exit 0
status=$?
say_signal $status
if ! tracer_crash_only; then
  if [ -s "$xlog" ]; then
    echo "run-test-entry: the X server's messages:"
    cat "$xlog"
  fi
  exit $status
fi
echo "run-test-entry: LeakSanitizer's tracer crashed after every test passed; running the entry once more without scanning thread-local storage"
here=$(cd "$(dirname "$0")" && pwd)
suppressions=$(mktemp "${TMPDIR:-/tmp}/tes-lsan.XXXXXX")
trap 'rm -f "$out" "$suppressions"' EXIT
cat "$here/lsan.supp" "$here/lsan-no-tls.supp" >"$suppressions"
LSAN_OPTIONS="${LSAN_OPTIONS:-}:use_tls=0:print_suppressions=0:suppressions=$suppressions" run "$@"
