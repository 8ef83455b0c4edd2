// The editor turns nearly every edit into a text of one shape, a single call
// of a command with literal arguments ("setValue(VObjectScrollFactorX,12,
// '(6,42)')"); compiling each such text costs more than the command itself.
// A text of that shape runs here without the compiler, with the same effect:
// the same global function, called with the same values in the same order.
// Anything else (tables, expressions, escapes, several statements, a global
// table with a metatable, a name that is no command) is left to Lua.
#pragma once

#include <string_view>

struct lua_State;

enum class TPlainCallResult {
    kNotPlain, // not of the shape, nothing done: compile the text
    kDone,     // called, LUA_OK
    kFailed,   // called, the error message on the stack's top
};

TPlainCallResult RunPlainCommandCall(lua_State* L, std::string_view text);
