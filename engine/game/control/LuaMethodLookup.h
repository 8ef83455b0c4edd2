#pragma once

// The __index step the game's userdata types share: a method name resolves
// to the metatable's function before the receiver is looked at, as for
// every engine userdata; metamethods are not handed out.

#include "lua/LuaApi.h"

#include <cstring>

// Pushes the method named by the key at index 2 and returns true; false,
// with the stack as it was, for any other key.
inline bool PushMetatableMethod(lua_State* L, const char* metatable) {
    if (lua_type(L, 2) != LUA_TSTRING) return false;
    luaL_getmetatable(L, metatable);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_iscfunction(L, -1) && std::strncmp(lua_tostring(L, 2), "__", 2) != 0) return true;
    lua_pop(L, 2);
    return false;
}
