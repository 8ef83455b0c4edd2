// The library's own sources only: the function tables `graphics` resolves
// names from (each ends with a null entry) and the userdata types they use.
#pragma once

#include "lua/LuaApi.h"

extern const luaL_Reg kGraphicsUtilityFunctions[];
extern const luaL_Reg kGraphicsDrawFunctions[];
extern const luaL_Reg kGraphicsShaderFunctions[];

// "Tessarline.Sprite": a picture of the script's own with a transform.
void RegisterGraphicsSpriteType(lua_State* state);
// "Tessarline.TBuffer" and "Tessarline.TFramebuffer".
void RegisterGraphicsBufferTypes(lua_State* state);
// sha1 and md5.
void RegisterDigestGlobals(lua_State* state);

// Raises the text itself as the error value, without a position prefix:
// scripts compare these messages.
inline int RaiseLuaMessage(lua_State* state, const char* text) {
    lua_pushstring(state, text);
    return lua_error(state);
}
