#pragma once

// A game file as the player opens it: its path made absolute against the
// working directory, and its kind told by its first four bytes ("KBIN"
// binary project, "<?xm" XML project, "TES5"/"TES3" composed game).

#include "platform/wxString.h"

// Separators normalised; a relative name is taken from the working
// directory unless the files come over the debugger link.
wxString ResolveGamePath(const wxString& name);

// Opens the main container of a composed game and tells what the project
// loader is to be given: projectName (the path itself, or the project entry
// inside the container; left as it is for an unknown kind) and password
// (empty unless the game is composed). False when a container does not open.
bool PrepareGameFile(const wxString& gamePath, wxString& projectName, wxString& password);
