#pragma once

// Every Lua error of the game's scripts, recorded at the moment it happens
// with the engine hook that ran and the whole call stack, each level with its
// variables as text, so that the debug console can show it later without the
// Lua state. At most 1001 records are kept, the oldest dropped first.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct lua_State;

struct LuaStackFrame {
    std::string source; // the level's chunk name as Lua gives it
    int32_t line = -1;  // -1 when Lua has none
    std::string name;   // empty when Lua has none
    std::vector<std::string> upvalues; // "name value", tables expanded
    std::vector<std::string> locals;   // "name value"
};

struct LuaExceptionRecord {
    std::vector<LuaStackFrame> frames; // innermost level first
    std::string message; // empty when the error value is no string or number
    std::string context; // the engine hook or section that ran; empty when none
};

// Oldest first; main thread only.
std::deque<LuaExceptionRecord>& LuaExceptions();

// Records the error value on top of the state's stack (the state whose
// message handler runs) with its stack; leaves the stack as it was.
void RecordLuaException(lua_State* state);
