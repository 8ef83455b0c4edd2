#!/usr/bin/env bash
# run-test-entry.sh EXECUTABLE ARGS...
# Runs one CTest entry of a GoogleTest executable. LeakSanitizer's own
# stop-the-world tracer now and then crashes at the exit of a process whose
# tests all passed (more often on a loaded machine with Mesa's render threads
# still winding down); that says nothing about our code, so such a run, and
# only such a run, is repeated once. A test failure or a leak report is never
# repeated.
set -u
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
