#!/bin/sh
# Starts the game's player from the folder this script lies in, whatever
# folder it is started from. The export names the game's company and title
# in the two lines below.
COMPANY_NAME="Tessarline"
GAME_NAME="Tessarline Player"
export COMPANY_NAME GAME_NAME
cd "$(dirname "$0")" || exit 1
exec ./tesplayer "$@"
