// The game-scripting suites run once as machine code and once more
// interpreting (TES_ORLIN_INTERPRET=1), each with the built-in library loaded.

#pragma once

#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"

#include <cstdlib>

inline bool StartScriptsInTheRunsMode() {
    const char* interpret = std::getenv("TES_ORLIN_INTERPRET");
    SetScriptInterpretation(interpret != nullptr && interpret[0] == '1');
    if (!LoadScriptLibrary()) return false;
    SetLogLevel(2);
    return true;
}
