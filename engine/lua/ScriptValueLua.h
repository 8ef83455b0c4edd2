// Script values and object lists on the Lua stack.
#pragma once

struct lua_State;
class TObjectVector;
class TScriptValue;
class wxString;

// Pushes the Lua form of the value: one value, or none for kind 0, a sprite
// list, and a list or record without payload (strings and paths push "").
void PushScriptValue(lua_State* state, const TScriptValue& value);
// True when t.x and t.y of the table at the index are both non-nil.
bool IsLuaPointTable(lua_State* state, int index);
// Appends the objects the Lua array at the index names (object userdata or
// reference texts; holes skipped); false at the first other entry, keeping
// those appended before it.
bool ReadLuaObjectList(lua_State* state, TObjectVector& out, int index);
// An array of object userdata with the table metatable (lookup by name).
void PushObjectListTable(lua_State* state, const TObjectVector& list);
// The string (or number) at the index as wide text; empty for other values.
wxString LuaStringAt(lua_State* state, int index);
