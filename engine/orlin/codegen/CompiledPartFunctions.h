#pragma once

// The bridge from the script loader to the action interpreter's table of
// part functions (ScriptFunctions.h), kept free of the object store's
// headers, whose field kinds share names with the script types' kinds.

#include <cstdint>

class FunctionDef;

// Enters the part's compiled function, releasing one entered before.
void PublishActionPartFunction(int32_t partId, FunctionDef* function);
// Releases every part function (a game's load starts anew, the game ends).
void ReleaseActionPartFunctions();
