// The object method "debug": a traceback in the form scripts of this engine
// have always printed (the older debug library's), usable as a message
// handler: obj.debug(message [, level]). Long stacks show their first 12
// levels, "...", and their last 10.
#include "lua/LuaApi.h"
#include "lua/ObjectMethods.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// With levels 1 to 30 on the stack, 1 to 12 are printed, then "...", then 21 to 30. With 22 levels
// nothing is left out, as the first and last parts cover them.
constexpr int kFirstLevels = 12;
constexpr int kLastLevels = 10;

// The frame must come from lua_getstack on the same thread. The text goes to L in several pieces,
// which the caller joins.
void PushFrame(lua_State* L, lua_State* thread, lua_Debug& frame) {
    lua_pushliteral(L, "\n\t");
    lua_getinfo(thread, "Snl", &frame);
    lua_pushfstring(L, "%s:", frame.short_src);
    if (frame.currentline > 0) lua_pushfstring(L, "%d:", frame.currentline);
    if (frame.namewhat && *frame.namewhat)
        lua_pushfstring(L, " in function '%s'", frame.name);
    else if (*frame.what == 'm')
        lua_pushliteral(L, " in main chunk");
    else if (*frame.what == 'C' || frame.istailcall)
        lua_pushliteral(L, " ?");
    else
        lua_pushfstring(L, " in function <%s:%d>", frame.short_src, frame.linedefined);
}

} // namespace

// An optional thread comes first and sets arg to 1, which shifts the message to arg + 1 and the
// level to arg + 2.
int ObjectTraceback(lua_State* L) {
    int arg = 0;
    lua_State* thread = L;
    if (lua_isthread(L, 1)) {
        arg = 1;
        thread = lua_tothread(L, 1);
    }
    // Level 0 of the running thread is this function itself, so it is skipped; another thread is
    // shown from its own top.
    int level = thread == L ? 1 : 0;
    if (lua_isnumber(L, arg + 2)) {
        level = static_cast<int>(lua_tointeger(L, arg + 2));
        lua_settop(L, arg + 1);
    }
    if (lua_gettop(L) == arg) {
        lua_pushliteral(L, "");
    } else if (lua_isstring(L, arg + 1)) {
        lua_settop(L, arg + 1);
        lua_pushliteral(L, "\n");
    } else {
        // A message that is neither string nor number is dropped.
        lua_settop(L, arg);
        lua_pushliteral(L, "");
    }
    lua_pushliteral(L, "stack traceback:");
    lua_Debug frame;
    bool firstPart = true;
    int shown = 0;
    while (lua_getstack(thread, level, &frame)) {
        if (shown == kFirstLevels && firstPart) {
            firstPart = false;
            // This probe asks whether more than the last part remains. If so, level moves up until
            // exactly ten levels are left, and continue fetches the frame again for the new level.
            if (lua_getstack(thread, level + kLastLevels, &frame)) {
                lua_pushliteral(L, "\n\t...");
                while (lua_getstack(thread, level + kLastLevels, &frame))
                    ++level;
                continue;
            }
            lua_getstack(thread, level, &frame); // the probe overwrote it
        }
        PushFrame(L, thread, frame);
        // Joining after each frame keeps the stack at one piece above arg, however deep the trace
        // goes.
        lua_concat(L, lua_gettop(L) - arg);
        ++level;
        ++shown;
    }
    lua_concat(L, lua_gettop(L) - arg);
    if (GetLogLevel() > 1) Log(2, L"%s", wxString::FromCStr(lua_tostring(L, -1)).wc_str());
    return 1;
}
