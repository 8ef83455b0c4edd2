// The script entries of conditions, run in the game's Lua state. The schema
// layer reaches it through its runner interface; SetupLuaEnvironment installs
// it and CloseLuaState takes it out again.
#pragma once

#include "data/schema/ConditionScript.h"

class TLuaConditionRunner : public TConditionScriptRunner {
public:
    // A chunk named "condition", under the handler "debugfunc"; only a boolean
    // result counts.
    Result RunConditionChunk(const TUtf8String& chunk, bool& value) override;
};
