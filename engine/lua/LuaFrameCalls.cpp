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

// Assigns what push puts on the stack to the global of that name.
template <class Push> void AssignGlobalValue(const char* name, Push push) {
    lua_State* L = EngineLuaState();
    if (L == nullptr) return;
    lua_pushcfunction(L, AssignGlobal);
    lua_pushstring(L, name);
    push(L);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) lua_pop(L, 1);
}

} // namespace

void SetLuaGlobalNumber(const char* name, double value) {
    AssignGlobalValue(name, [value](lua_State* L) { lua_pushnumber(L, value); });
}

void SetLuaGlobalObject(const char* name, const TTesObjRef& object) {
    AssignGlobalValue(name, [&object](lua_State* L) { LuaPushObject(L, object); });
}

void ReleaseLuaReference(int32_t reference) {
    if (lua_State* L = EngineLuaState()) luaL_unref(L, LUA_REGISTRYINDEX, reference);
}
