// The names of the globals the engine itself defines (its libraries, command
// functions, constants and userdata tables). The savegame writer of Lua
// globals leaves them out, so only what a game's scripts made is saved. The
// set lives for the whole process and only grows.
#pragma once

struct lua_State;
class wxString;

// Adds the name of every global that exists now.
void CollectBuiltinGlobals(lua_State* state);
bool IsBuiltinGlobal(const wxString& name);
