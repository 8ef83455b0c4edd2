#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the player on the
# bundled demo game. Extra arguments go to the player.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
BUILD=build/release
export CC=clang CXX=clang++
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTES_TESTS=OFF -DTES_BENCH=OFF
# tes_make_demo writes the demo game anew after a change of data/demo/demo.txt;
# the Linux player package goes beside the programs, where the editor's Linux
# export finds it.
cmake --build "$BUILD" --target tesplayer tesedit tes_make_demo tesplayer_linux_package

# The player finds its game through the config.ini of its working directory
# and plays it in its window until the window is closed.
cd data/demo
exec ../../"$BUILD"/runtime/tesplayer "$@"
