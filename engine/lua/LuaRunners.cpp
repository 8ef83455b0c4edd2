/*
 * Runs Lua source, files and registry functions through one pattern: fetch the engine's state,
 * note the stack height, push the error handler where one applies, load, lua_pcall, log the
 * message while it is still on top, then restore the height. A failed load and a failed call both
 * leave one message, so a single status covers both. CallLuaReference differs because its
 * arguments already lie on the stack, and it slots the handler and the function in beneath them.
 * LoadReadLuaFile only loads and leaves the chunk or the message to its caller.
 */
#include "lua/LuaRunners.h"

#include <cstring>

#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaState.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

constexpr int32_t kScriptZone = 2;
// Loading from a text refuses precompiled chunks.
constexpr const char* kTextOnly = "t";

wxString Wide(const char* utf8) {
    return wxString::FromCStr(utf8 ? utf8 : "");
}

// Call this before the stack is cut back: it reads the error from the top. An error value that is
// neither a string nor a number gives a null text, which Wide turns into an empty one.
void LogStringFailure(lua_State* L, const char* text) {
    if (GetLogLevel() < 0) return;
    Log(0, L"Failed to run string in Lua: %s", Wide(lua_tostring(L, -1)).wc_str());
    Log(0, L"String content: %s", Wide(text).wc_str());
}

void LogFileFailure(lua_State* L, const wxString& path) {
    if (GetLogLevel() >= 0)
        Log(0, L"Failed to load and run file '%s' in Lua: %s", path.wc_str(),
            Wide(lua_tostring(L, -1)).wc_str());
}

// The state with room for a handler, a chunk and its result; null (logged)
// when there is none.
lua_State* ReadyState() {
    lua_State* L = EngineLuaState();
    if (!L) {
        if (GetLogLevel() >= 0) Log(0, L"No Lua state to run a script in");
        return nullptr;
    }
    // lua_checkstack reports failure by its result instead of raising, which matters here because
    // no lua_pcall is active yet.
    if (!lua_checkstack(L, 3)) {
        if (GetLogLevel() >= 0) Log(0, L"Lua stack overflow");
        return nullptr;
    }
    return L;
}

// The text must not be null and ends at its first zero byte, since its length comes from strlen.
int LoadText(lua_State* L, const char* text, const char* chunkName) {
    return luaL_loadbufferx(L, text, std::strlen(text), chunkName, kTextOnly);
}

bool RunFile(const wxString& path, bool withHandler) {
    lua_State* L = ReadyState();
    if (!L) return false;
    int base = lua_gettop(L);
    // Index 0 tells lua_pcall to use no message handler, so a missing handler needs no separate
    // path.
    int handler = withHandler ? PushScriptErrorHandler(L) : 0;
    std::string utf8 = path.ToUtf8();
    int status = luaL_loadfilex(L, utf8.c_str(), nullptr);
    // The load leaves either the chunk or a message on top. Only a chunk may be called, and a
    // failed call puts its own message in that place.
    if (status == LUA_OK) status = lua_pcall(L, 0, 0, handler);
    if (status != LUA_OK) LogFileFailure(L, path);
    lua_settop(L, base);
    return status == LUA_OK;
}

// The bytes Lua's own file reader hands the parser, cut out of the text in
// place: a file may be large, and it is not copied once more. A partial
// byte-order mark stays, as that reader keeps it; the newline that stands
// for a skipped first line is left out before a precompiled chunk, as there.
void TrimFileChunk(std::string& text) {
    static const char kMark[] = "\xEF\xBB\xBF";
    size_t matched = 0;
    while (matched < 3 && matched < text.size() && text[matched] == kMark[matched])
        ++matched;
    // Only a full three-byte mark is cut. After a partial one, matched still says where a '#'
    // would have to stand, but start is 0 and the bytes stay.
    const size_t start = matched == 3 ? 3 : 0;
    if (matched >= text.size() || text[matched] != '#') {
        text.erase(0, start);
        return;
    }
    const size_t newline = text.find('\n', matched);
    const size_t rest = newline == std::string::npos ? text.size() : newline + 1;
    const bool precompiled = rest < text.size() && text[rest] == LUA_SIGNATURE[0];
    // The first line's own newline stands for it, unless a chunk follows.
    const size_t keep = precompiled || newline == std::string::npos ? rest : newline;
    text.erase(matched, keep - matched);
    // A lone "#abc" without a newline is erased whole and becomes "\n", the same empty first line
    // as in the other case.
    if (newline == std::string::npos && !precompiled) text.insert(matched, 1, '\n');
    // The mark goes last because the positions above count from the start of the uncut text.
    text.erase(0, start);
}

} // namespace

int LoadReadLuaFile(lua_State* L, const std::string& path, const TFileRead& read, std::string& text) {
    if (read.result != TFileRead::kRead) {
        const char* what = read.result == TFileRead::kCannotOpen ? "open" : "read";
        lua_pushfstring(L, "cannot %s %s: %s", what, path.c_str(), std::strerror(read.error));
        return LUA_ERRFILE;
    }
    TrimFileChunk(text);
    // The leading '@' makes Lua treat the name as a file name in its messages. Whether the load
    // succeeds or not, exactly one value is pushed.
    return luaL_loadbufferx(L, text.data(), text.size(), ("@" + path).c_str(), kTextOnly);
}

int PushScriptErrorHandler(lua_State* L) {
    return TryPushScriptErrorHandler(L) ? lua_gettop(L) : 0;
}

bool TryPushScriptErrorHandler(lua_State* L) {
    // Only a real function counts: a table with a __call metamethod is popped like any other
    // value, and the stack is then as before.
    if (lua_getglobal(L, "debugfunc") == LUA_TFUNCTION) return true;
    lua_pop(L, 1);
    return false;
}

bool RunLuaFile(const wxString& path) {
    return RunFile(path, RuntimeMode());
}

bool RunLuaFileUtf8(const char* path) {
    return RunFile(Wide(path), false);
}

bool RunLuaString(const char* text) {
    lua_State* L = ReadyState();
    if (!L) return false;
    ProfilerBeginZone(kScriptZone, "", -1);
    int base = lua_gettop(L);
    int handler = RuntimeMode() ? PushScriptErrorHandler(L) : 0;
    int status = LoadText(L, text, text);
    if (status == LUA_OK) status = lua_pcall(L, 0, 0, handler);
    // The log comes before lua_settop, which drops the message together with the handler.
    if (status != LUA_OK) LogStringFailure(L, text);
    lua_settop(L, base);
    ProfilerEndCallZone();
    ProfilerEndZone(kScriptZone, -1);
    return status == LUA_OK;
}

bool RunLuaChunk(const char* text, const char* chunkName) {
    lua_State* L = ReadyState();
    if (!L) return false;
    ProfilerBeginZone(kScriptZone, chunkName, -1);
    int base = lua_gettop(L);
    int handler = PushScriptErrorHandler(L);
    int status = LoadText(L, text, chunkName);
    if (status == LUA_OK) status = lua_pcall(L, 0, 1, handler);
    if (status != LUA_OK) {
        LogStringFailure(L, text);
        lua_settop(L, base);
    } else if (handler != 0) {
        // The handler sits at base + 1 with the result above it. Removing it moves the result down
        // to base + 1, where it also lies when no handler was pushed.
        lua_remove(L, handler);
    }
    ProfilerEndCallZone();
    ProfilerEndZone(kScriptZone, -1);
    return status == LUA_OK;
}

bool LoadLuaScript(const char* text, const char* chunkName) {
    lua_State* L = ReadyState();
    if (!L) return false;
    SetLoadingStepLabel(L"Lua Script");
    int base = lua_gettop(L);
    // A null or empty name makes the source text its own chunk name and also switches off the
    // handler and the named zone.
    bool named = chunkName && *chunkName;
    bool handled = RuntimeMode() && named;
    if (handled) ProfilerBeginZone(kScriptZone, chunkName, -1);
    int handler = handled ? PushScriptErrorHandler(L) : 0;
    int status = LoadText(L, text, named ? chunkName : text);
    if (status == LUA_OK) status = lua_pcall(L, 0, 0, handler);
    if (status != LUA_OK) LogStringFailure(L, text);
    lua_settop(L, base);
    // Tied to the same flag as the begin call, so an unnamed script does not end a zone it never
    // began.
    if (handled) ProfilerEndZone(kScriptZone, -1);
    SetLoadingStepLabel(L"Loading");
    ProfilerEndCallZone();
    return status == LUA_OK;
}

bool RunLuaScriptText(const char* text) {
    return LoadLuaScript(text, "");
}

bool CallLuaReference(int32_t reference, int32_t argumentCount) {
    lua_State* L = EngineLuaState();
    // Two slots are enough, for the handler and the function, as the arguments are already there.
    if (!L || !lua_checkstack(L, 2)) return false;
    // The height beneath the arguments. With 5 values on the stack and 2 arguments it is 3: the
    // handler goes to 4, the function to 5 and the arguments end at 6 and 7.
    int below = lua_gettop(L) - argumentCount;
    int handler = 0;
    if (RuntimeMode() && PushScriptErrorHandler(L) != 0) {
        lua_insert(L, below + 1);
        handler = below + 1;
    }
    ProfilerBeginZone(kScriptZone, "", -1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    lua_insert(L, lua_gettop(L) - argumentCount);
    int status = lua_pcall(L, argumentCount, LUA_MULTRET, handler);
    if (status != LUA_OK) {
        if (GetLogLevel() >= 0)
            Log(0, L"Failed to run reference in Lua: %s", Wide(lua_tostring(L, -1)).wc_str());
        lua_pop(L, 1);
    }
    // lua_pcall has consumed the function and its arguments, so the handler lies directly under
    // the results. It must go before the height is compared with below, or it would count as a
    // result.
    if (handler != 0) lua_remove(L, handler);
    ProfilerEndCallZone();
    ProfilerEndZone(kScriptZone, -1);
    if (status != LUA_OK) return false;
    if (lua_gettop(L) <= below) return true;
    bool result = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return result;
}

wxString ShortenScriptText(const wxString& text) {
    // The cut comes before the replacement, so the preview has at most 120 characters and loses
    // one more for each pair replaced.
    wxString preview = text.Left(120);
    preview.Replace(L"\\n", L" ");
    return preview;
}
