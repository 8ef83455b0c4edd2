// The Lua arguments of a command call checked against the command's syntax
// and converted into script values: positional arguments first, then at most
// one flags table (a table whose field "flags" is not nil) as the last
// non-nil argument. Every refusal logs one error naming the argument or flag;
// the command's entry then raises "Invalid syntax for command %s". Stack
// positions are absolute; table fields are read with their metamethods.
#pragma once

#include <cstdint>

struct lua_State;
struct TCommandArguments;
class TCommandSyntax;
class TScriptValue;

// Parses the whole current call into the record. On false the values
// converted so far stay in the record.
bool ParseCommandArguments(lua_State* state, TCommandArguments& record, const TCommandSyntax& syntax);
// The Lua value at the position as an argument of the type; false (the value
// as it was) when it does not fit. A userdata other than an object raises
// Lua's argument error.
bool ReadLuaArgument(lua_State* state, TScriptValue& value, int32_t type, int index);
// The kind a variant argument takes for the table at the position.
int32_t LuaTableValueType(lua_State* state, int index);

bool IsLuaRectTable(lua_State* state, int index);
bool IsLuaPathTable(lua_State* state, int index);
bool IsLuaTextTable(lua_State* state, int index);
bool HasLuaFlagsTable(lua_State* state, int index);
