#pragma once

// The Lua texts a game draws with: three lists by position, -1 under the
// scene, 0 over the scene and under the interfaces, 1 on top. The frame
// drawing runs each text as a chunk named by itself; a new game empties them.

#include <string>
#include <vector>

// The list of a position; any position but -1, 0 and 1 has none (null).
std::vector<std::string>* LuaDrawHooks(int position);
// Appends text unless the list holds it; false for another position.
bool AddLuaDrawHook(const std::string& text, int position);
void ClearLuaDrawHooks();
