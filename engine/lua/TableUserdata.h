// The table globals (Characters, Scenes ... one per object table, by plural
// name) and the object lists, which share the metatable
// "Tessarline.TTessarlineTable": a table global finds the current root's
// objects by name or position, an object list finds its entries by name.
#pragma once

struct lua_State;

inline constexpr const char* kTableMetatable = "Tessarline.TTessarlineTable";

// The metatable and the 44 table globals; called by RegisterObjectType.
void RegisterTableType(lua_State* state);
