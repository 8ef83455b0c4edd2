// LuaSocket in package.preload: its C cores linked into the program and its
// Lua modules compiled in as texts (generated from the installed package at
// build time), so scripts require them from the program itself.
#include <cstddef>

#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"

#include "LuaSocketTexts.inc"

extern "C" {
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace {

struct TEmbeddedModule {
    const char* module;
    const char* chunkName;
    const unsigned char* text;
    size_t length;
};

const TEmbeddedModule kModules[] = {
    {"socket", "socket.lua", kText_socket_lua, kLength_socket_lua},
    {"socket.ftp", "socket/ftp.lua", kText_socket_ftp_lua, kLength_socket_ftp_lua},
    {"socket.http", "socket/http.lua", kText_socket_http_lua, kLength_socket_http_lua},
    {"socket.smtp", "socket/smtp.lua", kText_socket_smtp_lua, kLength_socket_smtp_lua},
    {"socket.tp", "socket/tp.lua", kText_socket_tp_lua, kLength_socket_tp_lua},
    {"socket.url", "socket/url.lua", kText_socket_url_lua, kLength_socket_url_lua},
    {"ltn12", "socket/ltn12.lua", kText_ltn12_lua, kLength_ltn12_lua},
    {"mime", "socket/mime.lua", kText_mime_lua, kLength_mime_lua},
    // The program carries no debugger module: requiring it yields nothing.
    {"mobdebug", "mobdebug.lua", nullptr, 0},
};

// The loader require calls with (name, extra): the module's chunk runs with
// those arguments and its one result goes back to require.
int LoadEmbedded(lua_State* L) {
    const auto* module = static_cast<const TEmbeddedModule*>(lua_touserdata(L, lua_upvalueindex(1)));
    const char* text = module->text ? reinterpret_cast<const char*>(module->text) : "";
    if (luaL_loadbufferx(L, text, module->length, module->chunkName, "t") != LUA_OK) return lua_error(L);
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

} // namespace

void RegisterLuaSocketModules(lua_State* L) {
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, luaopen_socket_core);
    lua_setfield(L, -2, "socket.core");
    lua_pushcfunction(L, luaopen_mime_core);
    lua_setfield(L, -2, "mime.core");
    for (const TEmbeddedModule& module : kModules) {
        lua_pushlightuserdata(L, const_cast<TEmbeddedModule*>(&module));
        lua_pushcclosure(L, LoadEmbedded, 1);
        lua_setfield(L, -2, module.module);
    }
    lua_pop(L, 2);
}
