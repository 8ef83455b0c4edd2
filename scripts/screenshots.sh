#!/usr/bin/env bash
# Makes the README's two pictures from the real programs under a virtual
# display: the demo's garden in tesplayer and the demo project in tesedit.
# Both run on a scratch copy of data/demo, so nothing in the tree changes
# but docs/images/. BUILD names another build folder (it is built as
# run.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh
BUILD=${BUILD:-build/release}
export CC=${CC:-clang} CXX=${CXX:-clang++}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTES_TESTS=OFF -DTES_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target tesplayer tesedit tes_make_demo
runtime=$root/$BUILD/runtime

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r data/demo "$work/demo"
export XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy TESSARLINE_NO_MESSAGE_BOX=1
mkdir -p docs/images "$XDG_DATA_HOME"

# start_display WIDTHxHEIGHT: a private X server of that size; sets DISPLAY.
start_display() {
  local number_file=$work/display.$1
  # -noreset: a server that resets when its last client goes closes a
  # connection made meanwhile, and the program then runs on without a window.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$number_file" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  [ -s "$number_file" ] || { echo "The virtual display did not start." >&2; exit 1; }
  export DISPLAY=:$(cat "$number_file")
}

# wait_for SECONDS COMMAND...: polls the command until it succeeds.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  echo "Gave up waiting for: $*" >&2
  return 1
}

# capture WIDTHxHEIGHT FILE [SCALE]: the whole display as a PNG.
capture() {
  local scale=${3:-}
  ffmpeg -loglevel error -y -f x11grab -video_size "$1" -i "$DISPLAY" -frames:v 1 \
    ${scale:+-vf "scale=$scale:-1"} "$2"
  echo "Wrote $2"
}

# The garden: once the start action's Orlin part has waited its half second,
# Robin walks across; the picture is taken while he is on his way.
start_display 1280x720
log="$XDG_DATA_HOME/Tessarline/Tessarline Demo/messages.log"
(cd "$work/demo" && exec "$runtime/tesplayer" -w) >"$work/player.out" 2>&1 &
pids+=($!)
wait_for 60 grep -q "Demo Orlin: half a second later" "$log" 2>/dev/null
sleep 2
capture 1280x720 docs/images/tesplayer-garden.png
kill "${pids[-1]}"

# The editor on the demo project, at the size it opens at on a full-HD
# screen, scaled to the garden's width. The editor writes one byte to the
# descriptor TES_FIRST_FRAME_FD names once the project's first frame is drawn.
start_display 1920x1080
(cd "$work/demo" && TES_FIRST_FRAME_FD=4 exec "$runtime/tesedit" "$work/demo/game.ked" 4>"$work/first-frame") \
  >"$work/editor.out" 2>&1 &
pids+=($!)
wait_for 60 test -s "$work/first-frame"
sleep 3
capture 1920x1080 docs/images/tesedit-demo.png 1280
