#include "debug/LuaDebugging.h"

#include "debug/DebugPayload.h"
#include "debug/LuaExceptions.h"
#include "debug/TDebugClient.h"
#include "lua/LuaApi.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// An expanded table stops taking entries once its text is this long.
constexpr size_t kTableTextLimit = 100;
// A hook poll after this many hook calls, or at a count event, which comes
// after this many instructions, lets a script that never returns to the
// frame loop still be paused: a loop without calls sends no other events
// while line events are off.
constexpr int32_t kHookPollInterval = 10000;
// The events the hook always takes.
constexpr int kStandingEvents = LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT;

void AppendKeyText(std::string& out, lua_State* L, int key) {
    switch (lua_type(L, key)) {
    case LUA_TNUMBER:
        if (lua_isinteger(L, key)) {
            const lua_Integer value = lua_tointeger(L, key);
            if (value != 0) out += std::to_string(value) + "=";
            return;
        }
        {
            // The integer part as digits, however large: no cast to a
            // narrower integer that could not hold it.
            const double whole = std::trunc(lua_tonumber(L, key));
            if (whole == 0) return;
            char text[400];
            std::snprintf(text, sizeof(text), "%.0f=", whole);
            out += text;
        }
        return;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, key, &length);
        out.append(text, length);
        out += '=';
        return;
    }
    default:
        out += "<key>=";
        return;
    }
}

void AppendTableText(std::string& out, lua_State* L, int index) {
    const size_t start = out.size();
    out += '{';
    if (!lua_checkstack(L, 3)) {
        out += "...}";
        return;
    }
    const int table = lua_absindex(L, index);
    bool first = true;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (out.size() - start < kTableTextLimit) {
            if (!first) out += ',';
            first = false;
            AppendKeyText(out, L, -2);
            LuaValueText(out, L, -1, false);
        }
        lua_pop(L, 1);
    }
    out += '}';
}

void AppendVariable(std::string& block, lua_State* L, const char* name) {
    AppendCounted(block, name ? name : "");
    AppendInt(block, lua_type(L, -1));
    std::string value;
    LuaValueText(value, L, -1, true);
    AppendCounted(block, value);
}

std::string UpvalueBlock(lua_State* L) {
    std::string block;
    for (int n = 1;; ++n) {
        const char* name = lua_getupvalue(L, -1, n);
        if (!name) break;
        AppendVariable(block, L, name);
        lua_pop(L, 1);
    }
    return block;
}

std::string LocalBlock(lua_State* L, lua_Debug& level) {
    std::string block;
    for (int n = 1;; ++n) {
        const char* name = lua_getlocal(L, &level, n);
        if (!name) break;
        AppendVariable(block, L, name);
        lua_pop(L, 1);
    }
    return block;
}

bool SourceHasBreakpoints(TDebuggerState& state) {
    const uint64_t generation = state.breakpoints.Generation();
    if (state.sourceCheckedAt != generation) {
        state.sourceHasBreakpoints = state.breakpoints.HasScript(state.CurrentSource);
        state.sourceCheckedAt = generation;
    }
    return state.sourceHasBreakpoints;
}

// Whether a breakpoint at one of the positions is in the running source. A
// line that holds breakpoints mostly holds them in other scripts.
bool AnyInSource(const TDebuggerState& state, const std::vector<int32_t>& positions) {
    const std::vector<TBreakpoint>& entries = state.breakpoints.Entries();
    return std::any_of(positions.begin(), positions.end(), [&](int32_t position) {
        return entries[static_cast<size_t>(position)].script == state.CurrentSource;
    });
}

void Stop(lua_State* L) {
    DebugClient().BreakLoop(L, nullptr);
}

// The stop and step decisions of a script step.
void LineEvent(lua_State* L, TDebuggerState& state, int32_t line) {
    state.CurrentLine = line;
    if (state.PauseRequested) {
        Stop(L);
        return;
    }
    if (state.StepOver) {
        const int32_t depth = LuaCallDepth(L);
        if ((depth == state.StepDepth && line != state.StepLine) || depth < state.StepDepth) Stop(L);
        return;
    }
    if (state.StepOut) {
        if (LuaCallDepth(L) < state.StepDepth) Stop(L);
        return;
    }
    if (!SourceHasBreakpoints(state)) return;
    const std::vector<int32_t>* positions = state.breakpoints.OnLine(line);
    if (!positions || !AnyInSource(state, *positions)) return;
    // A break loop may add or remove breakpoints: walk a copy, and stop at
    // an entry only while it is still the breakpoint it was.
    const std::vector<int32_t> candidates = *positions;
    for (int32_t position : candidates) {
        const std::vector<TBreakpoint>& entries = state.breakpoints.Entries();
        if (static_cast<size_t>(position) >= entries.size()) break;
        const TBreakpoint& breakpoint = entries[static_cast<size_t>(position)];
        if (breakpoint.line == line && breakpoint.script == state.CurrentSource) Stop(L);
    }
}

void CallOrReturnEvent(lua_State* L, lua_Debug* record) {
    TDebuggerState& state = Debugger();
    if (lua_getinfo(L, "S", record) && std::strcmp(record->what, "C") != 0 &&
        state.CurrentSource != record->source) {
        state.CurrentSource = record->source;
        state.sourceCheckedAt = TDebuggerState::kUnchecked;
    }
    // A step into stops at the next call or return as well as the next line.
    if (state.PauseRequested) Stop(L);
    if (LuaProfilerOn) DebugClient().ProfileLuaEvent(L);
}

// Whether a line event could stop or step now. Otherwise all it does is set
// CurrentLine, which only a step over started at a stop reads: after a stop
// at a call or an error, it keeps the last line seen while events were on.
bool LineEventsWanted(TDebuggerState& state) {
    if (LuaProfilerOn) return false;
    return state.PauseRequested || state.StepOver || state.StepOut || SourceHasBreakpoints(state);
}

// Run after every event: the source, the step flags and the breakpoints
// (at a poll or in a break loop) change only at events of some thread, and
// no thread runs script code again without an event of its own first (a
// call, or the return of the C function it left by, such as a yield).
void UpdateEvents(lua_State* L, TDebuggerState& state) {
    const int events = kStandingEvents | (LineEventsWanted(state) ? LUA_MASKLINE : 0);
    if (lua_gethookmask(L) != events) lua_sethook(L, LuaDebugHook, events, kHookPollInterval);
}

void LogInfo(const std::string& text) {
    if (GetLogLevel() >= 2) Log(2, L"%s", wxString::FromStdString(text).wc_str());
}

void LogTraceback(lua_State* L) {
    const int top = lua_gettop(L);
    if (!lua_checkstack(L, 3)) return;
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "traceback");
        if (lua_pcall(L, 0, 1, 0) == LUA_OK && lua_type(L, -1) == LUA_TSTRING) LogInfo(lua_tostring(L, -1));
    }
    lua_settop(L, top);
}

} // namespace

void LuaValueText(std::string& out, lua_State* L, int index, bool expand) {
    switch (lua_type(L, index)) {
    case LUA_TNIL:
        out += "nil";
        return;
    case LUA_TBOOLEAN:
        out += lua_toboolean(L, index) ? "1" : "0";
        return;
    case LUA_TLIGHTUSERDATA:
        out += "luserdata";
        return;
    case LUA_TNUMBER: {
        // An integer as the script wrote it: 42 read as 42.000000 looked
        // like a float the script never had.
        if (lua_isinteger(L, index)) {
            out += std::to_string(lua_tointeger(L, index));
            return;
        }
        char text[400];
        std::snprintf(text, sizeof(text), "%f", static_cast<double>(lua_tonumber(L, index)));
        out += text;
        return;
    }
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        out.append(text, length);
        return;
    }
    case LUA_TTABLE:
        if (expand)
            AppendTableText(out, L, index);
        else
            out += "{...}";
        return;
    case LUA_TFUNCTION:
        out += "function";
        return;
    case LUA_TUSERDATA:
        out += "userdata";
        return;
    case LUA_TTHREAD:
        out += "thread";
        return;
    default:
        return;
    }
}

std::string EvaluateLuaExpression(lua_State* L, const std::string& expression) {
    std::string value;
    const int top = lua_gettop(L);
    if (lua_checkstack(L, 4)) {
        const std::string chunk = "return " + expression;
        // Text only: a precompiled chunk could corrupt memory.
        int status = luaL_loadbufferx(L, chunk.data(), chunk.size(), chunk.c_str(), "t");
        if (status == LUA_OK) status = lua_pcall(L, 0, 1, 0);
        LuaValueText(value, L, -1, true);
    }
    lua_settop(L, top);
    std::string answer;
    AppendCounted(answer, expression);
    AppendCounted(answer, value);
    return answer;
}

std::string LuaErrorText(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if ((type != LUA_TSTRING && type != LUA_TNUMBER) || !lua_checkstack(L, 1)) return std::string();
    // A copy: converting a number in place would change the error value.
    lua_pushvalue(L, index);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string message(text, length);
    lua_pop(L, 1);
    return message;
}

int32_t LuaCallDepth(lua_State* L) {
    lua_Debug level{};
    int32_t depth = 0;
    while (lua_getstack(L, depth, &level))
        ++depth;
    return depth;
}

std::string LuaStackMessage(lua_State* L, const char* error, int32_t& depth) {
    std::string out;
    AppendCounted(out, error ? error : "");
    lua_Debug level{};
    depth = 0;
    for (; lua_getstack(L, depth, &level); ++depth) {
        if (!lua_checkstack(L, 6) || !lua_getinfo(L, "lnSf", &level)) break;
        AppendCounted(out, level.source ? level.source : "");
        AppendCounted(out, level.name ? level.name : "");
        AppendInt(out, level.currentline);
        AppendCounted(out, UpvalueBlock(L));
        AppendCounted(out, LocalBlock(L, level));
        lua_pop(L, 1);
    }
    const std::string context = wxString(Debugger().ScriptErrorContext).ToUtf8();
    if (!context.empty()) {
        AppendCounted(out, "#" + context);
        out += "0;;-1;0;;0;;";
    }
    return out;
}

void TDebugClient::BreakLoop(lua_State* L, const char* error) {
    if (!IsConnected()) return;
    int32_t depth = 0;
    const std::string stack = LuaStackMessage(L, error, depth);
    RunBreakLoop(stack, depth, L);
}

void LuaDebugHook(lua_State* L, lua_Debug* record) {
    // Every line of every script comes here: the singletons are looked up once.
    static TDebugClient& client = DebugClient();
    static TDebuggerState& state = Debugger();
    // What an expression evaluated in the break loop runs is not the script's.
    if (client.InBreakLoop()) return;
    if (++state.HookEventCount > kHookPollInterval || record->event == LUA_HOOKCOUNT) {
        state.HookEventCount = 0;
        client.PollInsideScript();
    }
    switch (record->event) {
    case LUA_HOOKCALL:
    case LUA_HOOKRET:
        CallOrReturnEvent(L, record);
        break;
    case LUA_HOOKLINE:
        if (!LuaProfilerOn) LineEvent(L, state, record->currentline);
        break;
    default:
        break;
    }
    UpdateEvents(L, state);
}

void InstallLuaDebugHook(lua_State* L) {
    lua_sethook(L, LuaDebugHook, kStandingEvents, kHookPollInterval);
    UpdateEvents(L, Debugger());
}

int LuaDebugErrorFunction(lua_State* L) {
    lua_settop(L, 1); // the error object, nil when there is none
    const std::string message = LuaErrorText(L, 1);
    if (!FrameProfilerOn && !LuaProfilerOn && !Debugger().ConsoleOpenFlag)
        DebugClient().BreakLoop(L, message.c_str());
    RecordLuaException(L);
    LogInfo(message);
    LogTraceback(L);
    return 0;
}
