// The small functions of `graphics`: the clipboard, the back end's
// orientation, the aspect-ratio lock, the scroll position, the scene
// transform, tweens and noise; and the digest globals.

#include "files/Digests.h"
#include "lua/LuaGraphics.h"
#include "lua/LuaGraphicsFunctions.h"
#include "lua/LuaHooks.h"
#include "lua/Noise.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/renderer/RenderOptions.h"
#include "tween/TTween.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace {

int GraphicsClipboard(lua_State* L) {
    char* text = SDL_GetClipboardText();
    // Lua makes its own copy, so SDL's buffer can be freed right after. A null from SDL reaches
    // the script as an empty string.
    lua_pushstring(L, text ? text : "");
    SDL_free(text);
    return 1;
}

// Without a graphics back end the answer is false.
int GraphicsIsUpsideDown(lua_State* L) {
    const TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    lua_pushboolean(L, graphics && graphics->UpsideDown());
    return 1;
}

// The renderer recomputes its surface on the next pixel-size event.
bool PushSizeChanged() {
    SDL_Event event{};
    // Only the kind of event is filled in, no new size: whoever handles it has to ask for the size
    // itself.
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // SDL returns 1 for a queued event, 0 for one an event filter dropped and a negative number
    // for a failure; a dropped event counts as success here.
    return SDL_PushEvent(&event) >= 0;
}

int GraphicsLockAspectRatio(lua_State*) {
    // The flag changes before the event is queued, so the handler already finds the new state.
    SetAspectRatioUnlocked(false);
    PushSizeChanged();
    return 0;
}

int GraphicsUnlockAspectRatio(lua_State*) {
    SetAspectRatioUnlocked(true);
    // A failed push is only logged; the ratio stays unlocked and the script gets no error.
    if (!PushSizeChanged() && GetLogLevel() > 0)
        Log(1, L"Event can't be pushed: %s", wxString::FromCStr(SDL_GetError()).wc_str());
    return 0;
}

int GraphicsSetScrollPosition(lua_State* L) {
    const auto x = static_cast<float>(luaL_checknumber(L, 1));
    const auto y = static_cast<float>(luaL_checknumber(L, 2));
    // Both numbers are required even when no hook is registered and the call then does nothing.
    if (LuaHooks().setScrollPosition) LuaHooks().setScrollPosition(x, y);
    return 0;
}

int GraphicsGetScrollPosition(lua_State* L) {
    // The hook's result is not looked at: the zeros set here are what the script gets if there is
    // no hook or it leaves them untouched.
    float x = 0, y = 0;
    if (LuaHooks().getScrollPosition) LuaHooks().getScrollPosition(x, y);
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    return 2;
}

int GraphicsGetMatrix1Properties(lua_State* L) {
    const std::vector<float>& m = ScriptMatrix1();
    // Anything but nine elements counts as no matrix and gives the identity's values 1, 1, 0, 0.
    // Otherwise the script gets two diagonal elements, then elements 6 and 7, the translation. The
    // diagonal equals the scale only without rotation: a turn by 90 degrees makes both 0.
    const bool set = m.size() == 9;
    lua_pushnumber(L, set ? m[0] : 1);
    lua_pushnumber(L, set ? m[4] : 1);
    lua_pushnumber(L, set ? m[6] : 0);
    lua_pushnumber(L, set ? m[7] : 0);
    return 4;
}

int GraphicsEvalTween(lua_State* L) {
    const lua_Number from = luaL_checknumber(L, 1);
    const lua_Number to = luaL_checknumber(L, 2);
    const lua_Number t = luaL_checknumber(L, 3);
    const auto easing = static_cast<int32_t>(luaL_checkinteger(L, 4));
    TTween tween;
    // The tween lasts 1, so a single advance by t lands at that fraction of the way: from 10 to 20
    // with t 0.25 and a linear easing gives 12.5.
    tween.Init(EaseByIndex(easing), false, false, from, to, 1);
    // Clamped, so t below 0 gives the start and t above 1, such as 1.5, the end.
    tween.Advance(static_cast<float>(std::clamp<lua_Number>(t, 0, 1)));
    lua_pushnumber(L, tween.value);
    return 1;
}

// A missing or nil argument reads as 0; another value that is no number raises a Lua error.
float FloatArg(lua_State* L, int index) { return static_cast<float>(luaL_optnumber(L, index, 0)); }

int GraphicsNoise(lua_State* L) {
    // The argument count picks the dimension, and an explicit nil counts: noise(nil, 2) is
    // two-dimensional with x 0. With no argument, or more than two, the script gets no value.
    switch (lua_gettop(L)) {
    case 1:
        lua_pushnumber(L, SimplexNoise1D(FloatArg(L, 1)));
        return 1;
    case 2:
        lua_pushnumber(L, SimplexNoise2D(FloatArg(L, 1), FloatArg(L, 2)));
        return 1;
    default:
        return 0;
    }
}

int GraphicsNoise2(lua_State* L) {
    // Chosen by count as in GraphicsNoise, but for one to four dimensions.
    switch (lua_gettop(L)) {
    case 1:
        lua_pushnumber(L, PerlinNoise1D(FloatArg(L, 1)));
        return 1;
    case 2:
        lua_pushnumber(L, PerlinNoise2D(FloatArg(L, 1), FloatArg(L, 2)));
        return 1;
    case 3:
        lua_pushnumber(L, PerlinNoise3D(FloatArg(L, 1), FloatArg(L, 2), FloatArg(L, 3)));
        return 1;
    case 4:
        lua_pushnumber(L, PerlinNoise4D(FloatArg(L, 1), FloatArg(L, 2), FloatArg(L, 3), FloatArg(L, 4)));
        return 1;
    default:
        return 0;
    }
}

// Both digests take the whole Lua string, zero bytes included: a digest of
// only the part before the first zero byte would make different texts (binary
// data, savegame blobs) collide.
int LuaSha1(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    TSha1 sha1;
    sha1.Update(text, length);
    uint8_t digest[20];
    sha1.Final(digest);
    // Two hex digits for each of the 20 bytes, plus the terminating zero that lua_pushstring
    // needs.
    char hex[41];
    DigestToHex(digest, hex);
    lua_pushstring(L, hex);
    return 1;
}

int LuaMd5(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    // The digest takes a 32-bit length. Without this check the cast would wrap, and a string of
    // 2^32 + 5 bytes would get the digest of its first 5.
    luaL_argcheck(L, length <= UINT32_MAX, 1, "string too long");
    const std::string hex = Md5HexString(text, static_cast<uint32_t>(length));
    lua_pushlstring(L, hex.data(), hex.size());
    return 1;
}

} // namespace

const luaL_Reg kGraphicsUtilityFunctions[] = {
    {"clipboard", GraphicsClipboard},
    {"isUpsideDown", GraphicsIsUpsideDown},
    {"lockAspectRatio", GraphicsLockAspectRatio},
    {"unlockAspectRatio", GraphicsUnlockAspectRatio},
    {"setScrollPosition", GraphicsSetScrollPosition},
    {"getScrollPosition", GraphicsGetScrollPosition},
    {"getMatrix1Properties", GraphicsGetMatrix1Properties},
    {"evalTween", GraphicsEvalTween},
    {"noise", GraphicsNoise},
    {"noise2", GraphicsNoise2},
    {nullptr, nullptr},
};

// Sets both as globals of this one state, replacing values already held under those names.
void RegisterDigestGlobals(lua_State* L) {
    lua_register(L, "sha1", LuaSha1);
    lua_register(L, "md5", LuaMd5);
}
