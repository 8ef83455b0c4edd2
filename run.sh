#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the player on the
# bundled demo game. Extra arguments go to the player.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
BUILD=build/release
export CC=clang CXX=clang++
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTES_TESTS=OFF -DTES_BENCH=OFF
cmake --build "$BUILD" --target tesplayer tesedit

# The player finds its game through the config.ini of its working directory.
cd data/demo
status=0
../../"$BUILD"/player/tesplayer "$@" || status=$?

# Until the player plays a game it opens its log and exits at once: say so
# rather than return silently. Remove this block with the game-control work.
echo "tesplayer opened its log and exited (status $status): it cannot play a game yet."
echo "Its log: ${XDG_DATA_HOME:-$HOME/.local/share}/TessarlineStudio/messages.log"

exit "$status"
