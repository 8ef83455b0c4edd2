// The script entries of conditions, run in the game's Lua state. The schema
// layer reaches it through its runner interface; SetupLuaEnvironment installs
// it and CloseLuaState takes it out again.
#pragma once

#include "data/schema/ConditionScript.h"

// Runs the text under the chunk name, under the handler "debugfunc", and
// reads its first result, which only counts when it is a boolean; the stack
// is left as it was. kFailed without a state, or (logged) when the chunk
// does not load or run.
TConditionScriptRunner::Result RunLuaBooleanChunk(const char* text, const char* chunkName, bool& value);

class TLuaConditionRunner : public TConditionScriptRunner {
public:
    // A chunk named "condition", under the handler "debugfunc"; only a boolean
    // result counts.
    Result RunConditionChunk(const TUtf8String& chunk, bool& value) override;
};
