/*
 * Holds the one hook table and the fallbacks that need more than a null test: script errors go to
 * the registered hook, or else to the log with a traceback, and script time comes from the hook or
 * the platform clock.
 */
#include "lua/LuaHooks.h"

#include "lua/LuaApi.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

void LogInfo(const char* text) {
    Log(2, L"%s", wxString::FromCStr(text ? text : "").wc_str());
}

// Pushes the text of debug.traceback for the running code.
void PushTraceback(lua_State* L) {
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        lua_remove(L, -2);
        // Each failure up to here leaves exactly one value, which the single pop below removes
        // before Lua's own traceback takes its place.
        if (lua_isfunction(L, -1) && lua_pcall(L, 0, 1, 0) == LUA_OK) return;
    }
    lua_pop(L, 1);
    luaL_traceback(L, L, nullptr, 1);
}

} // namespace

namespace lua_hooks_detail {
constinit TLuaHooks registered;
} // namespace lua_hooks_detail

int LuaErrorHandler(lua_State* L) {
    if (LuaHooks().debugError) return LuaHooks().debugError(L);
    if (GetLogLevel() <= 1) return 0;
    // Converts a value of any type, so error objects that are not strings are logged too.
    LogInfo(luaL_tolstring(L, 1, nullptr));
    PushTraceback(L);
    LogInfo(lua_tostring(L, -1));
    return 0;
}

void ReportScriptError(lua_State* L) {
    if (LuaHooks().reportScriptError) {
        LuaHooks().reportScriptError(L);
        return;
    }
    if (GetLogLevel() <= 1) return;
    LogInfo(lua_tostring(L, -1));
    PushTraceback(L); // left on the stack, as the console's own report does
    LogInfo(lua_tostring(L, -1));
}

void SetLoadingStepLabel(const wchar_t* label) {
    if (LuaHooks().setLoadingStepLabel) LuaHooks().setLoadingStepLabel(label);
}
uint64_t LuaTickCount() {
    return LuaHooks().tickCount ? LuaHooks().tickCount() : GetTicksMs();
}
