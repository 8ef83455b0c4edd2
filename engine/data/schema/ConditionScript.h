// The script entries of conditions run in the engine's one Lua state, which
// belongs to the Lua binding. The schema reaches that state only through this
// interface, so conditions still evaluate (without their script entries) in
// programs and tests that have no Lua state.
#pragma once

class TUtf8String;

class TConditionScriptRunner {
public:
    enum Result { kBoolean, kNotBoolean, kFailed };

    virtual ~TConditionScriptRunner() = default;
    // Runs one condition chunk. kBoolean stores the chunk's result in value;
    // kFailed means the chunk did not load or run (already logged). Whatever
    // the result, the Lua stack is left at the height it had before.
    virtual Result RunConditionChunk(const TUtf8String& chunk, bool& value) = 0;
};

// Borrows the runner; null (the default) leaves script entries out.
void SetConditionScriptRunner(TConditionScriptRunner* runner);
TConditionScriptRunner* GetConditionScriptRunner();
