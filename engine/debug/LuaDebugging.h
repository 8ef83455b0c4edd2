#pragma once

// Lua debugging for the editor: the hook that follows the running source,
// stops at breakpoints and carries out pause and step commands; the text of
// Lua values; expressions evaluated while a script stands; and the script
// error function "debugerror".

#include <cstdint>
#include <string>

struct lua_State;
struct lua_Debug;

// The Lua hook for call, return, line and count events.
void LuaDebugHook(lua_State* state, lua_Debug* record);

// Installs LuaDebugHook on the state (the handshake does). Call and return
// events are always on, and a count event every few thousand instructions
// polls the link; line events are on only while one could stop or step:
// once they are on, Lua checks every instruction for a new line. The hook
// turns them on and off at each event of the state or thread it runs in;
// coroutines inherit the hook from the thread that creates them.
void InstallLuaDebugHook(lua_State* state);

// Appends the text of the value at the stack index: "nil", booleans as 0 or 1,
// numbers with "%f", strings as they are, tables as "{...}" or, expanded,
// their entries "key=value" (values not expanded) up to about 100 bytes.
void LuaValueText(std::string& out, lua_State* state, int index, bool expand);

// The "LVAL" answer for an expression: run as "return <expression>" in the
// global environment, text only, no handler; a compile or run error answers
// with its message as the value.
std::string EvaluateLuaExpression(lua_State* state, const std::string& expression);

// The stack of the state as the "LSTA" payload: the error message (empty
// without one), each level innermost first with its upvalues and locals, and
// the engine hook running as a last pseudo level. depth receives the number
// of levels written.
std::string LuaStackMessage(lua_State* state, const char* error, int32_t& depth);

// The error object at the index as text; empty unless a string or number.
std::string LuaErrorText(lua_State* state, int index);

// The call depth the step commands compare: the active levels of the state.
int32_t LuaCallDepth(lua_State* state);

// "debugerror" (a Lua C function taking the error object): stops in the break
// loop unless a profiler runs or the text console is open, records the error
// with its stack and logs it with a traceback.
int LuaDebugErrorFunction(lua_State* state);
