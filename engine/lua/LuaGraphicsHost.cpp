/*
 * Keeps the one process-wide pointer to the game's graphics host, falls back to a default instance
 * while none is set, and holds the number readers the graphics functions share.
 */
#include "lua/LuaGraphicsHost.h"

#include "lua/LuaGraphicsFunctions.h"
#include "lua/LuaTableShapes.h"

namespace {

TLuaGraphicsHost* registeredHost = nullptr;

} // namespace

TLuaGraphicsHost::~TLuaGraphicsHost() = default;

TLuaGraphicsHost& GetLuaGraphicsHost() {
    static TLuaGraphicsHost fallback;
    return registeredHost ? *registeredHost : fallback;
}

void SetLuaGraphicsHost(TLuaGraphicsHost* host) { registeredHost = host; }

int32_t GraphicsIntArg(lua_State* L, int index) { return TruncateToInt32(luaL_checknumber(L, index)); }

// The fallback passes through a double, which holds any int32_t exactly.
int32_t GraphicsOptIntArg(lua_State* L, int index, int32_t fallback) {
    return TruncateToInt32(luaL_optnumber(L, index, fallback));
}
