#include "lua/LuaFrameCalls.h"

#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/wxString.h"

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

void ReleaseLuaReference(int32_t reference) {
    if (lua_State* L = EngineLuaState()) luaL_unref(L, LUA_REGISTRYINDEX, reference);
}

bool CallLuaGlobalWithStrings(const std::string& name, const std::vector<std::string>& arguments) {
    lua_State* L = EngineLuaState();
    if (L == nullptr || !lua_checkstack(L, static_cast<int>(arguments.size()) + 2)) return false;
    const int base = lua_gettop(L);
    lua_getglobal(L, name.c_str());
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, base);
        return false;
    }
    for (const std::string& argument : arguments)
        lua_pushlstring(L, argument.data(), argument.size());
    const bool called = lua_pcall(L, static_cast<int>(arguments.size()), 0, 0) == LUA_OK;
    if (!called && GetLogLevel() >= 0) {
        const char* message = lua_tostring(L, -1);
        Log(0, L"Failed to run function '%s' in Lua: %s", wxString::FromCStr(name.c_str()).wc_str(),
            wxString::FromCStr(message ? message : "(no message)").wc_str());
    }
    lua_settop(L, base);
    return called;
}
