#pragma once

// The value of a Lua expression in the engine's state, as text: "(nil)" for
// no text, "(failed)" when it does not run.

#include "lua/LuaApi.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"

#include <string>

namespace controltest {

inline std::string EvalLua(const std::string& expression) {
    if (!RunLuaChunk(("return " + expression).c_str(), "test")) return "(failed)";
    const char* text = lua_tostring(EngineLuaState(), -1);
    std::string result = text ? text : "(nil)";
    lua_pop(EngineLuaState(), 1);
    return result;
}

} // namespace controltest
