// What the game-scripting suites share: they run once as machine code and
// once more interpreting (TES_ORLIN_INTERPRET=1), each with the built-in
// library loaded, and run their probe behaviours one Update at a time.

#pragma once

#include "data/store/TTesObjRef.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

inline bool StartScriptsInTheRunsMode() {
    const char* interpret = std::getenv("TES_ORLIN_INTERPRET");
    SetScriptInterpretation(interpret != nullptr && interpret[0] == '1');
    if (!LoadScriptLibrary()) return false;
    SetLogLevel(2);
    return true;
}

// One Update of a new behaviour of the probe class on the object, then its
// release; the log tells why when the class is missing or refuses.
inline void UpdateProbeOnce(const char* probe, const TTesObjRef& object, LogCapture& log) {
    const TScriptClass* made = FindScriptClass(probe);
    ASSERT_NE(made, nullptr) << probe;
    ObjectBehaviour* behaviour = made->constructFromSettings(object, 3, "{}", {});
    ASSERT_NE(behaviour, nullptr) << log.Text();
    behaviour->Update(0.1f);
    behaviour->Release();
}
