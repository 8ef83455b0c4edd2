#pragma once

// The game's Lua globals in a savegame: just before the data root is written
// they become objects of the table ScriptVariables (one per key and value,
// nested tables linked through ScriptVariableItems), and after a savegame's
// data has been loaded those objects become Lua values again. Main thread
// only, on the game's one Lua state.
//
// A savegame is data from outside the game: restoring never loads code from
// it. A saved function is written (its dump, for the decoding tools), but on
// restore the function the game's own scripts put under that key stays; a key
// without one gets nothing.

#include <cstdint>

struct lua_State;
class TTessarline;

// Tables nested deeper than this are written without their entries.
inline constexpr int32_t kSavedLuaTableDepth = 10;

// Writes the globals of the state into ScriptVariables objects of the root.
void SaveLuaGlobals(lua_State* state, TTessarline& root);
// The same on the engine's state and its root; nothing without a state.
void SaveLuaGlobals(TTessarline& root);
// Reads the root's ScriptVariables objects back into the globals: adds and
// overwrites, never removes. Nothing happens without such objects. Names the
// environment defined and tables of the environment (string, package, ...,
// also when a game global holds one) are left alone, each object is
// restored once however many entries link it, and a refusal is logged.
void RestoreLuaGlobals(lua_State* state, TTessarline& root);
void RestoreLuaGlobals(TTessarline& root);
