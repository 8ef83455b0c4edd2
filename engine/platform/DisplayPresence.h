#pragma once

// Whether the environment names a desktop display to open windows on. Without
// one SDL falls back to drawing off screen, where a program would run unseen
// and never end: the programs refuse to start instead, with this text.

#include "platform/wxString.h"

// DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool DisplayIsNamed();
// "There is no display to show the game on: DISPLAY is not set."
wxString NoDisplayText();
