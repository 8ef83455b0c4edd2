/*
 * Runs a condition's text through RunLuaChunk and sorts the value on top of the stack into a
 * result code.
 */
#include "lua/LuaConditionRunner.h"

#include "lua/LuaApi.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "platform/TUtf8String.h"

TConditionScriptRunner::Result RunLuaBooleanChunk(const char* text, const char* chunkName, bool& value) {
    lua_State* L = EngineLuaState();
    if (!L || !RunLuaChunk(text, chunkName)) return TConditionScriptRunner::kFailed;
    // The check is strict: a chunk returning nil or 1 gives kNotBoolean, and value keeps what the
    // caller put there.
    bool isBoolean = lua_isboolean(L, -1);
    if (isBoolean) value = lua_toboolean(L, -1) != 0;
    // The result has been read: a condition evaluated every frame must not
    // grow the stack.
    lua_pop(L, 1);
    return isBoolean ? TConditionScriptRunner::kBoolean : TConditionScriptRunner::kNotBoolean;
}

TConditionScriptRunner::Result TLuaConditionRunner::RunConditionChunk(const TUtf8String& chunk, bool& value) {
    return RunLuaBooleanChunk(chunk.c_str(), "condition", value);
}
