#include "lua/LuaFrameCalls.h"

#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ObjectUserdata.h"

void ResetLuaStack() {
    if (lua_State* L = EngineLuaState()) lua_settop(L, 0);
}

void PushLuaNumber(double value) {
    if (lua_State* L = EngineLuaState()) lua_pushnumber(L, value);
}

namespace {

// (name, value): a metamethod of the globals may raise, so the assignment
// runs as a protected call.
int AssignGlobal(lua_State* L) {
    lua_settop(L, 2);
    lua_setglobal(L, lua_tostring(L, 1));
    return 0;
}

} // namespace

void SetLuaGlobalNumber(const char* name, double value) {
    lua_State* L = EngineLuaState();
    if (L == nullptr) return;
    lua_pushcfunction(L, AssignGlobal);
    lua_pushstring(L, name);
    lua_pushnumber(L, value);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) lua_pop(L, 1);
}

void SetLuaGlobalObject(const char* name, const TTesObjRef& object) {
    lua_State* L = EngineLuaState();
    if (L == nullptr) return;
    lua_pushcfunction(L, AssignGlobal);
    lua_pushstring(L, name);
    PushObjectRef(L, object);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) lua_pop(L, 1);
}

void ReleaseLuaReference(int32_t reference) {
    if (lua_State* L = EngineLuaState()) luaL_unref(L, LUA_REGISTRYINDEX, reference);
}
