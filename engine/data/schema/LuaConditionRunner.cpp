#include "data/schema/LuaConditionRunner.h"

#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "platform/Log.h"
#include "platform/TUtf8String.h"
#include "platform/wxString.h"

namespace {

TConditionScriptRunner* g_runner = nullptr;

void LogChunkFailure(const char* error, const char* chunk) {
    if (GetLogLevel() < 0) return;
    Log(0, L"Failed to run string in Lua: %s", wxString::FromCStr(error ? error : "").wc_str());
    Log(0, L"String content: %s", wxString::FromCStr(chunk).wc_str());
}

} // namespace

void SetConditionScriptRunner(TConditionScriptRunner* runner) {
    g_runner = runner;
}
TConditionScriptRunner* GetConditionScriptRunner() {
    return g_runner;
}

bool RunLuaChunk(lua_State* state, const char* chunk, const char* chunkName) {
    int base = lua_gettop(state);
    // Room for the handler and the chunk (a result takes the chunk's place).
    if (!lua_checkstack(state, 2)) {
        LogChunkFailure("Lua stack overflow", chunk);
        return false;
    }
    lua_getglobal(state, "debugfunc");
    int handler = base + 1;
    if (!lua_isfunction(state, handler)) {
        // Without a handler the error message is the plain error value.
        lua_pop(state, 1);
        handler = 0;
    }
    int status = luaL_loadbuffer(state, chunk, std::strlen(chunk), chunkName);
    if (status == LUA_OK) status = lua_pcall(state, 0, 1, handler);
    if (status != LUA_OK) {
        LogChunkFailure(lua_tostring(state, -1), chunk);
        lua_settop(state, base);
        return false;
    }
    if (handler != 0) lua_remove(state, handler);
    return true;
}

TLuaConditionRunner::TLuaConditionRunner() : m_state(luaL_newstate()), m_owned(true) {
    if (m_state) luaL_openlibs(m_state);
}

TLuaConditionRunner::TLuaConditionRunner(lua_State* state) : m_state(state), m_owned(false) {}

TLuaConditionRunner::~TLuaConditionRunner() {
    if (m_owned && m_state) lua_close(m_state);
}

int TLuaConditionRunner::GetStackHeight() const {
    return m_state ? lua_gettop(m_state) : 0;
}

TConditionScriptRunner::Result TLuaConditionRunner::RunConditionChunk(const TUtf8String& chunk, bool& value) {
    if (!m_state) return kFailed;
    int base = lua_gettop(m_state);
    if (!RunLuaChunk(m_state, chunk.c_str(), "condition")) return kFailed;
    bool isBoolean = lua_isboolean(m_state, -1);
    if (isBoolean) value = lua_toboolean(m_state, -1) != 0;
    // The result has been read: the stack goes back to where it was, so a
    // condition evaluated every frame cannot grow it.
    lua_settop(m_state, base);
    return isBoolean ? kBoolean : kNotBoolean;
}
