// startCallbackTween and setDelay: Lua functions and texts the main loop
// calls later, from the game control's tween and timer lists (which own the
// registry references from then on).

#include "game/control/GameLuaLibrary.h"
#include "game/control/TGameControl.h"
#include "lua/LuaApi.h"
#include "tween/Easing.h"

#include <string>

namespace {

// A Lua error whose value is the message itself: scripts compare it.
int RaiseMessage(lua_State* L, const char* text) {
    lua_pushstring(L, text);
    return lua_error(L);
}

int EasingArgument(lua_State* L) {
    if (lua_gettop(L) <= 2 || !lua_isinteger(L, 3)) return kEaseLinearInOutIndex;
    return static_cast<int>(lua_tointeger(L, 3));
}

// startCallbackTween(duration, function, easing, loop, pingPong): the
// function gets the tween's value from 0 to 1 once every frame.
int StartCallbackTween(lua_State* L) {
    if (!lua_isfunction(L, 2)) return RaiseMessage(L, "function expected at #2");
    const lua_Number duration = luaL_checknumber(L, 1);
    const int easing = EasingArgument(L);
    const bool loop = lua_gettop(L) > 3 && lua_toboolean(L, 4);
    const bool pingPong = lua_gettop(L) >= 5 && lua_toboolean(L, 5);
    lua_settop(L, 2);
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    TTween tween;
    tween.Init(EaseByIndex(easing), loop, pingPong, 0, 1, duration);
    if (TGameControl* control = GetGameControl())
        control->AddLuaFunctionTween(tween, reference);
    else
        luaL_unref(L, LUA_REGISTRYINDEX, reference);
    return 1;
}

// setDelay(milliseconds, code or function).
int SetDelay(lua_State* L) {
    const double delay = static_cast<double>(luaL_checkinteger(L, 1));
    TGameControl* control = GetGameControl();
    if (lua_type(L, 2) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L, 2, &length);
        if (control) control->AddLuaCodeTimer(delay, std::string(text, length));
        return 0;
    }
    if (!lua_isfunction(L, 2)) return RaiseMessage(L, "param 2 should be string or function");
    lua_settop(L, 2);
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    if (control)
        control->DelayLuaCall(reference, delay);
    else
        luaL_unref(L, LUA_REGISTRYINDEX, reference);
    return 0;
}

} // namespace

void RegisterTimedCallbackGlobals(lua_State* L) {
    lua_register(L, "startCallbackTween", StartCallbackTween);
    lua_register(L, "setDelay", SetDelay);
}
