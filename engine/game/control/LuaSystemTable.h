#pragma once

// The Lua global `system` (registered by RegisterGameLuaLibrary): an empty
// table whose reads and writes go through its metatable "Tessarline.TSystem"
// to the running game (window, dialog, cursor, pause switches, savegame menu,
// frame times) and whose functions pause and resume actions, animations,
// sounds and videos. The audio containers' start, stop and stopAll methods
// reach the game's sound system from there as well. Main thread only.

#include "platform/wxString.h"

// The text a script put in front of the texts the display breaks into lines.
const wxString& GetSystemPrefixText();
