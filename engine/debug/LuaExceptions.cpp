/*
 * Keeps a bounded list of script errors for the whole process. RecordLuaException takes the
 * message from the top of the Lua stack, then walks outwards from the innermost level, and
 * StackFrame turns the variables of a level into text at once. The stack is put back at the end,
 * so the caller finds its error value in place.
 */
#include "debug/LuaExceptions.h"

#include "debug/DebuggerState.h"
#include "debug/LuaDebugging.h"
#include "lua/LuaApi.h"
#include "platform/wxString.h"

namespace {

// Older records go before a new one is added while more than this are kept.
constexpr size_t kKeptRecords = 1000;

std::string VariableText(lua_State* L, const char* name) {
    std::string text = name ? name : "";
    text += ' ';
    LuaValueText(text, L, -1, true);
    return text;
}

LuaStackFrame StackFrame(lua_State* L, lua_Debug& level) {
    LuaStackFrame frame;
    // The "f" option pushes the level's function, which lua_getupvalue then needs at -1, so each
    // value is popped before the next read. On failure the frame still goes back with line -1.
    if (!lua_checkstack(L, 6) || !lua_getinfo(L, "lnSf", &level)) return frame;
    frame.source = level.source ? level.source : "";
    frame.line = level.currentline;
    if (level.name) frame.name = level.name;
    for (int n = 1;; ++n) {
        const char* name = lua_getupvalue(L, -1, n);
        if (!name) break;
        frame.upvalues.push_back(VariableText(L, name));
        lua_pop(L, 1);
    }
    for (int n = 1;; ++n) {
        const char* name = lua_getlocal(L, &level, n);
        if (!name) break;
        frame.locals.push_back(VariableText(L, name));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return frame;
}

} // namespace

std::deque<LuaExceptionRecord>& LuaExceptions() {
    static std::deque<LuaExceptionRecord> records;
    return records;
}

void RecordLuaException(lua_State* L) {
    std::deque<LuaExceptionRecord>& records = LuaExceptions();
    // 1001 records become 1000 here, and the new one makes 1001 again.
    while (records.size() > kKeptRecords)
        records.pop_front();
    LuaExceptionRecord& record = records.emplace_back();
    const int top = lua_gettop(L);
    if (top > 0) record.message = LuaErrorText(L, top);
    lua_Debug level{};
    for (int number = 0; lua_getstack(L, number, &level); ++number)
        record.frames.push_back(StackFrame(L, level));
    record.context = wxString(Debugger().ScriptErrorContext).ToUtf8();
    lua_settop(L, top);
}
