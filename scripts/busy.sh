#!/usr/bin/env bash
# Runs a command beside processor hogs, to see whether the tests hold on a
# busy machine: a road that reads the screen, a file or a speed before the
# program could have made it fails here, where it passes on a quiet one.
#   scripts/busy.sh N                  N hogs until Ctrl+C
#   scripts/busy.sh N command [args]   the command beside N hogs; its status
# N defaults to twice the processors. The hogs run at the command's own
# priority, so they take their share from everything it starts.
set -uo pipefail

count=${1:-$((2 * $(nproc)))}
if ! [[ $count =~ ^[0-9]+$ ]] || [ "$count" -lt 1 ] || [ "$count" -gt 1024 ]; then
  echo "busy.sh: the number of hogs must be 1 to 1024, not '$count'" >&2
  exit 2
fi
[ $# -gt 0 ] && shift

hogs=()
stop_hogs() {
  [ ${#hogs[@]} -gt 0 ] && kill "${hogs[@]}" 2>/dev/null
  wait "${hogs[@]}" 2>/dev/null
  hogs=()
}
trap stop_hogs EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$count"); do
  (exec sh -c 'while :; do :; done') &
  hogs+=($!)
done
echo "busy.sh: $count processor hogs on $(nproc) processors" >&2

if [ $# -eq 0 ]; then
  wait
  exit 0
fi
"$@"
status=$?
echo "busy.sh: '$*' ended with $status; load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
exit $status
