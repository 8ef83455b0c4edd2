#pragma once

// The program's own data (the debug console's skins, pictures and fonts):
// not the game's, so the game folder's bounds do not apply to it.

#include "platform/wxString.h"

// The folder that holds the program's "skins", with a trailing "/": the
// executable's folder when "skins" is there (the build links it there), else
// "share/tessarline/" beside the executable's folder (an installed program),
// else the "data" folder of the source tree the program was built from. The
// executable's folder when none of them holds "skins".
wxString GetProgramDataDir();
