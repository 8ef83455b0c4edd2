#include "lua/LuaFileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "lua/LuaApi.h"
#include "lua/LuaRunners.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"

namespace {

constexpr size_t kLineStep = 1024;

TFileStream** HandleBlock(lua_State* L, int index) {
    return CheckEngineUserdata<TFileStream>(L, index, kFileHandleUserdata);
}

// The open stream of the handle at the index; "attempt to use a closed file"
// once it is closed.
TFileStream* OpenStream(lua_State* L, int index) {
    TFileStream* stream = *HandleBlock(L, index);
    if (!stream) luaL_error(L, "attempt to use a closed file");
    return stream;
}

// Opens the file into a new handle on top of the stack; false (the handle
// replaced by nil, the message and the error number) when it cannot be opened.
bool OpenHandle(lua_State* L, const char* name, const char* mode) {
    if (std::strncmp(name, "./", 2) == 0) name += 2;
    TFileStream** block = NewEngineUserdata<TFileStream>(L, kFileHandleUserdata, 0);
    auto* stream = new TFileStream();
    errno = 0;
    bool opened = stream->Open(wxString::FromCStr(name), wxString::FromCStr(mode));
    int error = errno;
    if (GetLogLevel() > 1)
        Log(2, L"%s %s %x", wxString::FromCStr(name).wc_str(), wxString::FromCStr(mode).wc_str(),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(stream)));
    if (!opened) {
        delete stream; // a failed open keeps nothing behind
        lua_pop(L, 1);
        lua_pushnil(L);
        lua_pushfstring(L, "%s: %s", name, std::strerror(error));
        lua_pushinteger(L, error);
        return false;
    }
    *block = stream;
    return true;
}

int IoOpen(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    const char* mode = luaL_optstring(L, 2, "r");
    return OpenHandle(L, name, mode) ? 1 : 3;
}

// Reads one line without its newline; false at the end of the stream.
bool ReadLine(TFileStream& stream, std::string& line, bool keepNewline) {
    line.clear();
    char c = 0;
    bool any = false;
    while (stream.Read(&c, 1) == 1) {
        any = true;
        if (c == '\n') {
            if (keepNewline) line.push_back(c);
            return true;
        }
        if (line.size() == line.capacity()) line.reserve(line.size() + kLineStep);
        line.push_back(c);
    }
    return any;
}

std::string ReadRest(TFileStream& stream) {
    std::string rest;
    int64_t length = stream.Length() - stream.Tell();
    if (length > 0) {
        rest.resize(static_cast<size_t>(length));
        rest.resize(stream.Read(rest.data(), rest.size()));
    }
    return rest;
}

int LineIterator(lua_State* L) {
    TFileStream* stream = *HandleBlock(L, lua_upvalueindex(1));
    std::string line;
    if (!stream || stream->Eof() || !ReadLine(*stream, line, false)) return 0;
    lua_pushlstring(L, line.data(), line.size());
    return 1;
}

void PushLineIterator(lua_State* L, int handleIndex) {
    lua_pushvalue(L, handleIndex);
    lua_pushcclosure(L, LineIterator, 1);
}

int IoLines(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    if (!OpenHandle(L, name, "r")) return luaL_error(L, "%s", lua_tostring(L, -2));
    int handle = lua_gettop(L);
    PushLineIterator(L, handle);
    lua_pushnil(L);
    lua_pushnil(L);
    lua_pushvalue(L, handle);
    return 4;
}

int HandleRead(lua_State* L) {
    TFileStream* stream = OpenStream(L, 1);
    std::string text;
    if (lua_type(L, 2) == LUA_TNUMBER) {
        // Never more than the stream holds: a script's count is no allocation size.
        lua_Integer wanted = luaL_checkinteger(L, 2);
        int64_t left = std::max<int64_t>(0, stream->Length() - stream->Tell());
        text.resize(static_cast<size_t>(std::clamp<lua_Integer>(wanted, 0, left)));
        text.resize(stream->Read(text.data(), text.size()));
    } else if (lua_isnoneornil(L, 2)) {
        text = ReadRest(*stream);
    } else {
        const char* format = luaL_checkstring(L, 2);
        if (*format == '*') ++format;
        if (*format == 'a') {
            text = ReadRest(*stream);
        } else if (*format == 'l' || *format == 'L') {
            if (!ReadLine(*stream, text, *format == 'L')) {
                lua_pushnil(L);
                return 1;
            }
        } else {
            return luaL_argerror(L, 2, "invalid format");
        }
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int HandleWrite(lua_State* L) {
    TFileStream* stream = OpenStream(L, 1);
    size_t length = 0;
    const char* data = luaL_checklstring(L, 2, &length);
    stream->Write(data, length);
    lua_settop(L, 1);
    return 1; // the handle, as Lua's own write returns it
}

// Game-data streams do not seek.
int HandleSeek(lua_State* L) {
    OpenStream(L, 1);
    return 0;
}

int HandleLines(lua_State* L) {
    OpenStream(L, 1);
    PushLineIterator(L, 1);
    return 1;
}

int HandleClose(lua_State* L) {
    TFileStream** block = HandleBlock(L, 1);
    if (!*block) return luaL_error(L, "attempt to use a closed file");
    (*block)->Close();
    delete *block;
    *block = nullptr;
    lua_pushboolean(L, 1);
    return 1;
}

int HandleCollect(lua_State* L) {
    TFileStream** block = HandleBlock(L, 1);
    delete *block; // closes a stream the script never closed
    *block = nullptr;
    return 0;
}

int HandleToString(lua_State* L) {
    TFileStream* stream = *HandleBlock(L, 1);
    if (stream)
        lua_pushfstring(L, "file (%p)", static_cast<void*>(stream));
    else
        lua_pushliteral(L, "file (closed)");
    return 1;
}

// io.close and io.type take both kinds of handle: the engine's here, the
// C library's through Lua's own functions (saved as upvalues).
int IoClose(lua_State* L) {
    if (TestEngineUserdata<TFileStream>(L, 1, kFileHandleUserdata)) return HandleClose(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int IoType(lua_State* L) {
    if (TFileStream** block = TestEngineUserdata<TFileStream>(L, 1, kFileHandleUserdata)) {
        lua_pushstring(L, *block ? "file" : "closed file");
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// dofile outside network mode is Lua's own; in network mode the file comes
// through the engine's stream (the editor's copy) and runs as a game script.
int NetworkRelativePath(lua_State* L, std::string& path) {
    path = luaL_checkstring(L, 1);
    lua_getglobal(L, "localResourcesDir");
    if (lua_type(L, -1) == LUA_TSTRING && *lua_tostring(L, -1)) {
        std::string dir = lua_tostring(L, -1);
        for (size_t at; (at = path.find(dir)) != std::string::npos;)
            path.erase(at, dir.size());
    }
    lua_pop(L, 1);
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    return 0;
}

int DoFile(lua_State* L) {
    if (!NetworkFilesEnabled) {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        return lua_gettop(L);
    }
    std::string path;
    NetworkRelativePath(L, path);
    std::string text = ReadFileToString(path.c_str());
    LoadLuaScript(text.c_str(), ("@" + path).c_str());
    return 0;
}

// loadfile keeps its meaning (a function, not a run): in network mode it
// loads the editor's copy.
int LoadFile(lua_State* L) {
    if (!NetworkFilesEnabled) {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        return lua_gettop(L);
    }
    std::string path;
    NetworkRelativePath(L, path);
    std::string text = ReadFileToString(path.c_str());
    if (luaL_loadbufferx(L, text.data(), text.size(), ("@" + path).c_str(), "t") == LUA_OK) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// Looks for "<module name>.lua" through the engine's streams, before every
// other searcher; the name is used as it stands ("a.b" is "a.b.lua").
int GameDataSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    std::string text = ReadFileToString((std::string(name) + ".lua").c_str());
    if (text.empty()) {
        lua_pushfstring(L, "\n\tno file '%s'", name);
        return 1;
    }
    text.push_back('\n');
    std::string chunkName = std::string("@") + name;
    if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK)
        return luaL_error(L, "error loading module '%s':\n\t%s", name, lua_tostring(L, -1));
    return 1;
}

void MakeHandleMetatable(lua_State* L) {
    luaL_newmetatable(L, kFileHandleMetatable);
    const luaL_Reg methods[] = {{"read", HandleRead},   {"write", HandleWrite}, {"seek", HandleSeek},
                                {"lines", HandleLines}, {"close", HandleClose}, {nullptr, nullptr}};
    luaL_newlib(L, methods);
    lua_setfield(L, -2, "__index");
    const luaL_Reg handlers[] = {{"__gc", HandleCollect},
                                 {"__close", HandleCollect},
                                 {"__tostring", HandleToString},
                                 {nullptr, nullptr}};
    luaL_setfuncs(L, handlers, 0);
    lua_pop(L, 1);
}

// Replaces table[name] by a closure of fn over the old value.
void WrapField(lua_State* L, int table, const char* name, lua_CFunction fn) {
    lua_getfield(L, table, name);
    lua_pushcclosure(L, fn, 1);
    lua_setfield(L, table, name);
}

} // namespace

void InstallLuaFileAccess(lua_State* L) {
    MakeHandleMetatable(L);
    lua_getglobal(L, "table");
    lua_getfield(L, -1, "insert");
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "searchers");
    lua_remove(L, -2);
    lua_pushinteger(L, 1);
    lua_pushcfunction(L, GameDataSearcher);
    lua_call(L, 3, 0);
    lua_pop(L, 1);

    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    int globals = lua_gettop(L);
    lua_getfield(L, globals, "dofile");
    lua_pushcclosure(L, DoFile, 1);
    lua_setfield(L, globals, "dofile");
    WrapField(L, globals, "loadfile", LoadFile);

    lua_getfield(L, globals, LUA_IOLIBNAME);
    int io = lua_gettop(L);
    lua_pushcfunction(L, IoOpen);
    lua_setfield(L, io, "open");
    lua_pushcfunction(L, IoLines);
    lua_setfield(L, io, "lines");
    WrapField(L, io, "close", IoClose);
    WrapField(L, io, "type", IoType);
    lua_settop(L, globals - 1);
}
