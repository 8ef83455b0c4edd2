// Calls from the Lua binding into subsystems that sit above it (the debug
// console, game control) or that reach it later (pictures, curves, audio,
// object tweens). Each is registered by its owner at start-up; every hook may
// stay null, and the binding then does the least the call needs (script
// errors are logged, a picture's size is unknown), which is how its own tests
// run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

struct lua_State;
class TSprite;
class TTesObjRef;

// What the renderer knows about a sprite's picture.
struct TPictureInfo {
    int32_t width = -1;
    int32_t height = -1;
    bool hasPart = false;
    TRect firstPart; // the first atlas piece, as x, y, width, height
};

struct TLuaHooks {
    // The script-error function "debugerror" (a Lua C function taking the
    // message): the debug console's break loop and error list. Null: the
    // message and a traceback are logged at info level.
    int (*debugError)(lua_State* state) = nullptr;
    // Reports the value on top of the stack as a script error. Null: logged
    // at info level with a traceback.
    void (*reportScriptError)(lua_State* state) = nullptr;
    // Profiler zones around script calls (category 2 is scripts; id -1 the
    // zone stack).
    void (*profilerBeginZone)(int32_t category, const char* name, int32_t id) = nullptr;
    void (*profilerEndZone)(int32_t category, int32_t id) = nullptr;
    void (*profilerEndCallZone)() = nullptr;
    // The loading screen's step label ("Lua Script" while a script loads).
    void (*setLoadingStepLabel)(const wchar_t* label) = nullptr;
    // The size and first part of the picture a sprite names; false when the
    // picture cannot be had.
    bool (*pictureInfo)(const TSprite& sprite, TPictureInfo& out) = nullptr;
    // Audio control of an audio container object: operation 0 start, 1 stop,
    // 2 stop all, with the method's two integers.
    void (*audioControl)(const TTesObjRef& container, int32_t operation, int32_t first,
                         int32_t second) = nullptr;
    // The object method "to" (field tweens): a Lua C function over the whole
    // argument list, object first.
    int (*objectTween)(lua_State* state) = nullptr;
    // The debug console's name of the hook or script section that runs now;
    // its script error lines name it.
    void (*setScriptErrorContext)(const wchar_t* name) = nullptr;
    // The active scene's scroll offset (false without an active scene), and
    // moving it; graphics.getScrollPosition and setScrollPosition. Null: 0, 0.
    bool (*getScrollPosition)(float& x, float& y) = nullptr;
    void (*setScrollPosition)(float x, float y) = nullptr;
    // The Lua function the scene asks for the lightmap tint of objects.
    void (*setLightmapCallback)(const std::string& name) = nullptr;
    // The millisecond clock of script timing (getTime). Null: the platform's
    // tick counter.
    uint64_t (*tickCount)() = nullptr;
};

namespace lua_hooks_detail {
// Constant-initialised (every member null), so set before any code runs.
extern TLuaHooks registered;
} // namespace lua_hooks_detail

// The registered hooks; the defaults are all null.
inline TLuaHooks& LuaHooks() {
    return lua_hooks_detail::registered;
}

// The calls the binding makes, with the fallbacks above. Those that only
// forward when a hook is set are inline: every script hook call makes four.
int LuaErrorHandler(lua_State* state);
void ReportScriptError(lua_State* state);
inline void ProfilerBeginZone(int32_t category, const char* name, int32_t id) {
    if (LuaHooks().profilerBeginZone) LuaHooks().profilerBeginZone(category, name, id);
}
inline void ProfilerEndZone(int32_t category, int32_t id) {
    if (LuaHooks().profilerEndZone) LuaHooks().profilerEndZone(category, id);
}
inline void ProfilerEndCallZone() {
    if (LuaHooks().profilerEndCallZone) LuaHooks().profilerEndCallZone();
}
void SetLoadingStepLabel(const wchar_t* label);
inline void SetScriptErrorContext(const wchar_t* name) {
    if (LuaHooks().setScriptErrorContext) LuaHooks().setScriptErrorContext(name);
}
uint64_t LuaTickCount();
