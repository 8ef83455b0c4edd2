// The one Lua state of a game and the data root its scripts see. Both belong
// to the main thread: the engine never calls into Lua from another thread.
#pragma once

struct lua_State;
class TTessarline;

// The state made by SetupLuaEnvironment; null before it and after CloseLuaState.
lua_State* EngineLuaState();
// The data root bound by SetupLuaEnvironment; it must outlive the state.
TTessarline* CurrentGameRoot();
// Set by the player once at start-up (through the store's loading flag): the
// runners then install the script error handler "debugfunc".
bool RuntimeMode();

// For SetupLuaEnvironment and CloseLuaState only.
void SetEngineLuaState(lua_State* state);
void BindCurrentGameRoot(TTessarline* root);
