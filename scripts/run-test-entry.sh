#!/usr/bin/env bash
# run-test-entry.sh [--own-display[=WxHxD]] EXECUTABLE ARGS...
# Runs one CTest entry of a GoogleTest executable; with --own-display on a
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
screen=
case "${1:-}" in
--own-display) screen=1280x720x24 ;;
--own-display=*) screen=${1#--own-display=} ;;
esac
if [ -n "$screen" ]; then
  shift
  if command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 $screen" "$0" "$@"
  fi
fi
out=$(mktemp "${TMPDIR:-/tmp}/tes-test-entry.XXXXXX")
trap 'rm -f "$out"' EXIT

run() {
  "$@" >"$out" 2>&1
  local status=$?
  cat "$out"
  return $status
}

tracer_crash_only() {
  grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
    grep -q '^Tracer caught signal' "$out" &&
    grep -q '^\[  PASSED  \]' "$out" &&
    ! grep -q '^\[  FAILED  \]' "$out"
}

run "$@" && exit 0
status=$?
tracer_crash_only || exit $status
echo "run-test-entry: LeakSanitizer's tracer crashed after every test passed; running the entry once more without scanning thread-local storage"
here=$(cd "$(dirname "$0")" && pwd)
suppressions=$(mktemp "${TMPDIR:-/tmp}/tes-lsan.XXXXXX")
trap 'rm -f "$out" "$suppressions"' EXIT
cat "$here/lsan.supp" "$here/lsan-no-tls.supp" >"$suppressions"
LSAN_OPTIONS="${LSAN_OPTIONS:-}:use_tls=0:print_suppressions=0:suppressions=$suppressions" run "$@"
