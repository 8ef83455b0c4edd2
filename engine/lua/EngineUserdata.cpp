#include "lua/EngineUserdata.h"

#include <algorithm>
#include <cstring>

#include "lua/LuaApi.h"

namespace {

bool HasMetatable(lua_State* L, int index, const char* name) {
    if (!lua_getmetatable(L, index)) return false;
    luaL_getmetatable(L, name);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

} // namespace

void* NewUserdataBlock(lua_State* L, const TUserdataType& type, size_t size, int userValues) {
    void* block = lua_newuserdatauv(L, size, userValues);
    std::memset(block, 0, size);
    *static_cast<const TUserdataType**>(block) = &type;
    luaL_setmetatable(L, type.metatable);
    return block;
}

void* TaggedUserdataBlock(lua_State* L, int index, const TUserdataType& type, size_t size) {
    // A light userdata has no block of its own to carry a tag: its length is
    // 0. Strings and tables have a length but no block.
    if (lua_rawlen(L, index) < std::max(size, sizeof(const TUserdataType*))) return nullptr;
    void* block = lua_touserdata(L, index);
    return block && *static_cast<const TUserdataType* const*>(block) == &type ? block : nullptr;
}

void* TestUserdataBlock(lua_State* L, int index, const TUserdataType& type, size_t size) {
    void* block = TaggedUserdataBlock(L, index, type, size);
    return block && HasMetatable(L, index, type.metatable) ? block : nullptr;
}

void* CheckUserdataBlock(lua_State* L, int index, const TUserdataType& type, size_t size) {
    if (void* block = TestUserdataBlock(L, index, type, size)) return block;
    if (HasMetatable(L, index, type.metatable)) RefuseForeignValue(L, index, type.metatable);
    luaL_typeerror(L, index, type.metatable);
    return nullptr; // not reached: the error does not return
}

void* CheckUserdataBlockOr(lua_State* L, int index, const TUserdataType& type, size_t size, const char* message) {
    if (void* block = TestUserdataBlock(L, index, type, size)) return block;
    if (HasMetatable(L, index, type.metatable)) RefuseForeignValue(L, index, type.metatable);
    luaL_argerror(L, index, message);
    return nullptr; // not reached: the error does not return
}

void RefuseForeignValue(lua_State* L, int index, const char* expected) {
    luaL_argerror(L, index, lua_pushfstring(L, "%s expected, got a foreign %s", expected, luaL_typename(L, index)));
    __builtin_unreachable(); // the argument error raises
}
