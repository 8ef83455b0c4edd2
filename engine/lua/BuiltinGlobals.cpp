#include "lua/BuiltinGlobals.h"

#include <cstdint>
#include <forward_list>

#include "lua/LuaApi.h"
#include "platform/wxString.h"

namespace {

// A fixed table of 1024 chains, never rehashed: the set holds a few hundred
// names, all known once the engine's libraries are registered.
constexpr size_t kBuckets = 1024;

using Chain = std::forward_list<wxString>;

Chain* Buckets() {
    static Chain buckets[kBuckets];
    return buckets;
}

// One-at-a-time hash over the character codes, in 64 bits.
uint64_t HashName(const wxString& name) {
    uint64_t h = 0;
    const wchar_t* chars = name.wc_str();
    for (size_t i = 0; i < name.Len(); ++i) {
        h += static_cast<uint32_t>(chars[i]);
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

Chain& ChainOf(const wxString& name) {
    return Buckets()[HashName(name) % kBuckets];
}

bool Holds(const Chain& chain, const wxString& name) {
    for (const wxString& entry : chain)
        if (entry.Len() == name.Len() && entry == name) return true;
    return false;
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
            wxString name = wxString::FromUtf8(key, length);
            Chain& chain = ChainOf(name);
            if (!Holds(chain, name)) chain.push_front(name);
        }
    }
    lua_pop(L, 1);
}

bool IsBuiltinGlobal(const wxString& name) {
    return Holds(ChainOf(name), name);
}
