#include "lua/LuaGuardedLibrary.h"

#include "lua/LuaApi.h"
#include "lua/LuaRunGuard.h"
#include "platform/Log.h"

namespace {

// The function that was there before, as upvalue 1, after the same checks
// of the arguments, so that their errors still name the function.
int CallWrapped(lua_State* L, int results) {
    const int arguments = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, arguments, results);
    return results == LUA_MULTRET ? lua_gettop(L) : results;
}

lua_State* ThreadArgument(lua_State* L, int& first) {
    first = lua_isthread(L, 1) ? 1 : 0;
    return first == 1 ? lua_tothread(L, 1) : L;
}

int SetHook(lua_State* L) {
    int first = 0;
    lua_State* thread = ThreadArgument(L, first);
    if (!lua_isnoneornil(L, first + 1)) {
        luaL_checkstring(L, first + 2);
        luaL_checktype(L, first + 1, LUA_TFUNCTION);
        luaL_optinteger(L, first + 3, 0);
    }
    CallWrapped(L, 0);
    TLuaRunGuard::TakeHookSetByLua(thread);
    return 0;
}

int GetHook(lua_State* L) {
    int first = 0;
    const TLuaRunGuard::TChainedShown shown(ThreadArgument(L, first));
    return CallWrapped(L, LUA_MULTRET);
}

void LogStopped(const TLuaRunGuard& guard) {
    if (GetLogLevel() < 0) return;
    if (guard.RefusedMemory())
        Log(0, L"A Lua finalizer (__gc) was stopped: it made the state grow by more than %d MiB.",
            int(kFinalizerGrowthMiB));
    else
        Log(0, L"A Lua finalizer (__gc) was stopped: it ran for more than %d ms.", int(kFinalizerMs));
}

// The finalizer (upvalue 1) on the object, in the thread, which it leaves
// holding its results or its error; the resume's status.
int RunGuarded(lua_State* L, lua_State* run) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_xmove(L, run, 2);
    // Lua runs finalizers unseen by hooks: the debugger's, which the thread
    // took from the one it was made on, is not called for them either.
    lua_sethook(run, nullptr, 0, 0);
    TLuaRunGuard guard(run, kFinalizerGrowthMiB << 20, [](int64_t ranMs) { return ranMs >= kFinalizerMs; });
    int results = 0;
    const int status = lua_resume(run, L, 1, &results);
    if (guard.Stopped() || guard.RefusedMemory()) {
        LogStopped(guard);
        return LUA_OK;
    }
    return status;
}

int BoundedFinalizer(lua_State* L) {
    // Made before the guard, which refuses it inside a run being stopped:
    // what that run left to finalize does not start.
    lua_State* run = lua_newthread(L);
    const int status = RunGuarded(L, run);
    if (status == LUA_OK || status == LUA_YIELD) return 0;
    // Its own error goes where a finalizer's error goes.
    lua_xmove(run, L, 1);
    return lua_error(L);
}

// At the absolute index: a metatable about to be set.
void BoundFinalizerOf(lua_State* L, int metatable) {
    lua_pushliteral(L, "__gc");
    if (lua_rawget(L, metatable) != LUA_TFUNCTION || lua_iscfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushcclosure(L, BoundedFinalizer, 1);
    lua_pushliteral(L, "__gc");
    lua_insert(L, -2);
    lua_rawset(L, metatable);
}

// Lua's own setmetatable, the finalizer bounded.
int SetMetatable(lua_State* L) {
    const int type = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argexpected(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table");
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL)
        return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    if (type == LUA_TTABLE) BoundFinalizerOf(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// debug.setmetatable, the same for a value of any type.
int DebugSetMetatable(lua_State* L) {
    const int type = lua_type(L, 2);
    luaL_argexpected(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table");
    lua_settop(L, 2);
    if (type == LUA_TTABLE) BoundFinalizerOf(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// The table's function of that name, wrapped.
void Wrap(lua_State* L, const char* name, lua_CFunction wrapper) {
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, -2, name);
}

} // namespace

void GuardStandardLibrary(lua_State* L) {
    lua_register(L, "setmetatable", SetMetatable);
    if (lua_getglobal(L, LUA_DBLIBNAME) == LUA_TTABLE) {
        Wrap(L, "sethook", SetHook);
        Wrap(L, "gethook", GetHook);
        lua_pushcfunction(L, DebugSetMetatable);
        lua_setfield(L, -2, "setmetatable");
    }
    lua_pop(L, 1);
}
