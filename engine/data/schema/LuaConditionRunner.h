// Condition chunks run in a Lua 5.4 state: the engine's state, borrowed, or a
// state of the runner's own for programs that have none yet.
#pragma once

#include "data/schema/ConditionScript.h"

struct lua_State;

class TLuaConditionRunner : public TConditionScriptRunner {
public:
    // A new state with the standard libraries, owned by the runner.
    TLuaConditionRunner();
    // Borrows state; the caller keeps it alive longer than the runner.
    explicit TLuaConditionRunner(lua_State* state);
    ~TLuaConditionRunner() override;
    TLuaConditionRunner(const TLuaConditionRunner&) = delete;
    TLuaConditionRunner& operator=(const TLuaConditionRunner&) = delete;

    Result RunConditionChunk(const TUtf8String& chunk, bool& value) override;

    lua_State* GetState() const { return m_state; }
    int GetStackHeight() const;

private:
    lua_State* m_state;
    bool m_owned;
};

// Runs a chunk with the global "debugfunc" as error handler when it is a
// function. True: exactly one value (the chunk's first result, or nil) is
// left above the stack's height before the call. False: the error is logged
// ("Failed to run string in Lua: %s", "String content: %s") and the stack is
// back at its height before the call.
bool RunLuaChunk(lua_State* state, const char* chunk, const char* chunkName);
