// Creation and closing of the game's one Lua state: the standard libraries,
// the engine's print, LuaSocket's modules, the userdata types, the engine's
// global names and constants and the script error handler "debugfunc".
#pragma once

struct lua_State;
class TTessarline;
class wxString;

// Creates the state (closing one that is still open) and fills it. False,
// logged, when no state can be made. The root must outlive the state.
bool SetupLuaEnvironment(TTessarline* root, const wxString& localAppDir, const wxString& localResourcesDir);
// Closes the state; nothing when there is none.
void CloseLuaState();

// Limits require's C modules to the program's folder. The editor's state
// runs the plug-ins of whatever project is open, and the working folder a
// player's scripts also load from may be a downloaded project's, whose
// libraries would run as soon as a plug-in named them.
void KeepCModulesInProgramFolder(lua_State* state);

// Steps of the set-up, in its order.
void SetTableIndexGlobals(lua_State* state);
void SetEngineConstants(lua_State* state);
void SetLocalDirectoryGlobals(lua_State* state, const wxString& localAppDir,
                              const wxString& localResourcesDir);
// The global "print": its arguments through tostring, joined by tabs, logged
// at info level.
int LuaPrint(lua_State* state);
// The LuaSocket modules in package.preload, their Lua texts from the program.
void RegisterLuaSocketModules(lua_State* state);
