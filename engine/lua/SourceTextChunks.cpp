#include "lua/SourceTextChunks.h"

#include "lua/LuaApi.h"

#include <algorithm>

namespace {

constexpr const char* kTextOnly = "t";

// Calls Lua's own function (upvalue 1) with its mode argument, at
// position modeAt, made "t". The arguments after it stay absent when the
// script gave none: load and loadfile tell an absent environment from nil.
int CallWithTextMode(lua_State* L, int modeAt) {
    lua_settop(L, std::max(lua_gettop(L), modeAt));
    lua_pushstring(L, kTextOnly);
    lua_replace(L, modeAt);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int Load(lua_State* L) {
    return CallWithTextMode(L, 3);
}

int LoadFile(lua_State* L) {
    return CallWithTextMode(L, 2);
}

int DoFileResults(lua_State* L, int, lua_KContext) {
    return lua_gettop(L) - 1;
}

// Lua's dofile loads in mode "bt" and exposes no mode of its own.
int DoFile(lua_State* L) {
    const char* name = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    if (luaL_loadfilex(L, name, kTextOnly) != LUA_OK) return lua_error(L);
    lua_callk(L, 0, LUA_MULTRET, 0, DoFileResults);
    return DoFileResults(L, 0, 0);
}

// require's searcher of Lua files, as Lua's own but for the mode: the file
// found along package.path (by the package.searchpath of the state's start,
// upvalue 2, so a script cannot swap the search) loaded as text.
int SearchLuaFile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "path");
    if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "'package.path' must be a string");
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, -3);
    lua_call(L, 2, 2);
    // Not found: the list of the files tried, which require reports.
    if (lua_isnil(L, -2)) return 1;
    lua_pop(L, 1);
    const char* file = lua_tostring(L, -1);
    if (luaL_loadfilex(L, file, kTextOnly) != LUA_OK)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file,
                          lua_tostring(L, -1));
    lua_pushstring(L, file);
    return 2;
}

void WrapGlobal(lua_State* L, const char* name, lua_CFunction wrapper) {
    lua_getglobal(L, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setglobal(L, name);
}

// The second searcher is Lua's searcher of Lua files (the first looks in
// package.preload, the others for C libraries).
void ReplaceLuaFileSearcher(lua_State* L) {
    if (lua_getglobal(L, LUA_LOADLIBNAME) != LUA_TTABLE) {
        lua_pop(L, 1);
        return;
    }
    const int package = lua_gettop(L);
    if (lua_getfield(L, package, "searchers") == LUA_TTABLE) {
        lua_pushvalue(L, package);
        lua_getfield(L, package, "searchpath");
        lua_pushcclosure(L, SearchLuaFile, 2);
        lua_rawseti(L, -2, 2);
    }
    lua_settop(L, package - 1);
}

} // namespace

void LoadSourceTextOnly(lua_State* L) {
    WrapGlobal(L, "load", Load);
    WrapGlobal(L, "loadfile", LoadFile);
    lua_pushcfunction(L, DoFile);
    lua_setglobal(L, "dofile");
    ReplaceLuaFileSearcher(L);
}
