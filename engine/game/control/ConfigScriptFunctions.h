#pragma once

// The settings of config.ini as game scripts reach them through the system
// table: configGet (key) gives a setting's current value, configSet (key,
// value) changes it in the running player, configWrite () writes config.ini
// of the user-data folder. Keys are the file's, compared exactly. An unknown
// key gives nothing and is logged; a value of the wrong type raises the Lua
// argument error. Main thread only.

struct lua_State;

int LuaConfigGet(lua_State* L);
int LuaConfigSet(lua_State* L);
int LuaConfigWrite(lua_State* L);
