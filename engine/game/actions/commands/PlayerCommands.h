#pragma once

// The player's script commands: the 49 Lua globals a game's scripts call
// (startAction, createScreenshot, shaderCompile, ...), each with its syntax
// record in the command table, and the set-up that makes the game's Lua state
// with them. Main thread only.

#include <cstddef>

class TTessarline;
class wxString;
struct lua_State;

// The command layer over the root (InitCommandSystem), then every player
// command; the globals defined then count as built-in. False when the Lua
// state cannot be made.
bool InitScriptCommands(TTessarline* root, const wxString& userDataDir, const wxString& dataDir);
// Binds each command's entry to its global and files its syntax, in the
// commands' fixed order.
void RegisterPlayerCommands(lua_State* state);
// The command names in registration order.
size_t PlayerCommandCount();
const char* PlayerCommandName(size_t index);
