#include "lua/BuiltinGlobals.h"

#include "lua/FixedHashMap.h"
#include "lua/LuaApi.h"
#include "platform/wxString.h"

namespace {

// A few hundred names, all known once the engine's libraries are registered:
// 1024 chains never need rehashing.
constexpr size_t kBuckets = 1024;

TFixedHashMap<wxString, char, kBuckets>& BuiltinGlobalSet() {
    static TFixedHashMap<wxString, char, kBuckets> set;
    return set;
}

} // namespace

void CollectBuiltinGlobals(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        lua_pop(L, 1);
        // Only string keys are names; converting another key in place would
        // confuse lua_next.
        if (lua_type(L, -1) == LUA_TSTRING) {
            size_t length = 0;
            const char* key = lua_tolstring(L, -1, &length);
            BuiltinGlobalSet().Insert(wxString::FromUtf8(key, length), 1);
        }
    }
    lua_pop(L, 1);
}

bool IsBuiltinGlobal(const wxString& name) {
    return BuiltinGlobalSet().Contains(name);
}
