// Lua's file functions over the engine's file streams, so scripts read their
// files the way the engine does (over the debugger link in a network test
// run): io.open and io.lines, the handle methods, dofile and loadfile, and a
// module searcher that looks for "<name>.lua" first. Engine handles have a
// metatable of their own: the C library's io functions never take one for a
// FILE*, and io.input/io.output refuse them. Main thread only.
#pragma once

#include "lua/EngineUserdata.h"

struct lua_State;

inline constexpr const char* kFileHandleMetatable = "Tessarline.TFileHandle";
inline constexpr TUserdataType kFileHandleUserdata{kFileHandleMetatable};

// Once per state.
void InstallLuaFileAccess(lua_State* state);
