/*
 * Builds the one Lua state in a fixed order and takes it down again in CloseLuaState.
 * SetupLuaEnvironment first opens and restricts the standard libraries, then binds the game root,
 * then registers the types, commands and globals that scripts use. Other code reaches the result
 * through the engine state, the current game root, the store hooks and the condition runner, so
 * closing has to undo each of these. A second set-up closes the state before it, so the two never
 * overlap.
 */
#include "lua/LuaEnvironment.h"
#include "lua/LuaGraphics.h"

#include <string>

#include "data/schema/ConditionScript.h"
#include "data/store/StoreHooks.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "lua/BuiltinGlobals.h"
#include "lua/LuaApi.h"
#include "lua/LuaConditionRunner.h"
#include "lua/LuaFileAccess.h"
#include "lua/LuaGuardedLibrary.h"
#include "lua/LuaHooks.h"
#include "lua/LuaState.h"
#include "lua/ObjectCommands.h"
#include "lua/ObjectLists.h"
#include "lua/ObjectReferences.h"
#include "lua/ObjectUserdata.h"
#include "lua/ParticleBindings.h"
#include "lua/SpriteUserdata.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/TStandardPaths.h"
#include "platform/wxString.h"

namespace {

constexpr int32_t kFirstFieldId = 101;
constexpr int32_t kLastFieldId = 960;

// One instance for the whole run, so its address identifies it: CloseLuaState compares against it
// and leaves a runner installed by other code in place.
TLuaConditionRunner& ConditionRunner() {
    static TLuaConditionRunner runner;
    return runner;
}

// Lua's own utf8 module stands in for the UTF-8 module of the engine until
// that exists; the order is the one scripts have always seen.
void OpenStandardLibraries(lua_State* L) {
    const luaL_Reg libraries[] = {
        {LUA_GNAME, luaopen_base},          {LUA_LOADLIBNAME, luaopen_package},
        {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_IOLIBNAME, luaopen_io},        {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8},    {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& library : libraries) {
        // The 1 also sets the module as a global; luaL_requiref leaves a copy on the stack, which
        // the pop below removes.
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
}

// Scripts load Lua files and C modules from the program's folder and the
// game's (the working directory) only: the default paths also reach system
// folders and whatever LUA_PATH names, which a game has no business loading.
void RestrictModulePaths(lua_State* L) {
    std::string program = TStandardPaths().GetExecutableDir().ToUtf8();
    // The folder is joined without a separator, so it must end in one: /opt/game/ gives
    // /opt/game/?.lua;./?.lua, which searches the program's folder before the game's.
    std::string path = program.empty() ? std::string() : program + "?.lua;";
    std::string cpath = program.empty() ? std::string() : program + "?.so;";
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushstring(L, (path + "./?.lua").c_str());
    lua_setfield(L, -2, "path");
    lua_pushstring(L, (cpath + "./?.so").c_str());
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
}

} // namespace

// Overwrites the cpath that RestrictModulePaths sets, so on the same state it has to run after it;
// the search path for Lua files stays as it was.
void KeepCModulesInProgramFolder(lua_State* L) {
    const std::string program = TStandardPaths().GetExecutableDir().ToUtf8();
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushstring(L, program.empty() ? "" : (program + "?.so").c_str());
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
}

namespace {

void SetFieldIdGlobals(lua_State* L) {
    for (int32_t id = kFirstFieldId; id <= kLastFieldId; ++id) {
        const char* name = GetXmlName(id);
        if (!*name) continue;
        // Pushed as a float: it equals the integer in comparisons and as a table key, but id 101
        // prints as 101.0.
        lua_pushnumber(L, static_cast<lua_Number>(id));
        lua_setglobal(L, (std::string("V") + name).c_str());
    }
}

void SetObjectGlobals(lua_State* L, TTessarline* root) {
    LuaPushObject(L, root ? root->GetEmptyObject() : TTesObjRef());
    lua_setglobal(L, "emptyObject");
    LuaPushObject(L, root ? root->GetGameObject() : TTesObjRef());
    lua_setglobal(L, "game");
}

// The separator that splits a flat point list into polygons.
void SetDividingPoint(lua_State* L) {
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, -10000);
    lua_setfield(L, -2, "x");
    lua_pushinteger(L, -10000);
    lua_setfield(L, -2, "y");
    lua_setglobal(L, "DIVIDING_POINT");
}

// debugfunc returns the error once debugerror has seen it, so a protected call using it as its
// handler still gets the error itself; whatever debugerror returns is dropped.
void DefineErrorHandler(lua_State* L) {
    lua_pushcfunction(L, LuaErrorHandler);
    lua_setglobal(L, "debugerror");
    if (luaL_loadstring(L, "function debugfunc(err) debugerror(err) return err end") == LUA_OK)
        lua_call(L, 0, 0);
    else
        lua_pop(L, 1);
}

void InstallStoreHooks(bool on) {
    StoreHooks().releaseLuaObjectRef = on ? ReleaseObjectScriptRef : nullptr;
    StoreHooks().dropLuaObjectRefs = on ? DropLuaObjectRefs : nullptr;
}

} // namespace

bool SetupLuaEnvironment(TTessarline* root, const wxString& localAppDir, const wxString& localResourcesDir) {
    // Has to come before the root is bound below, because closing sets the current root back to
    // null.
    CloseLuaState();
    lua_State* L = luaL_newstate();
    if (!L) {
        if (GetLogLevel() >= 0) Log(0, L"Could not create the Lua state");
        return false;
    }
    SetEngineLuaState(L);
    OpenStandardLibraries(L);
    GuardStandardLibrary(L);
    RestrictModulePaths(L);
    lua_register(L, "print", LuaPrint);
    RegisterLuaSocketModules(L);
    // SetTableIndexGlobals reads the root back through CurrentGameRoot, so the binding comes
    // first.
    BindCurrentGameRoot(root);
    SetObjectPathRoot(root);
    InstallStoreHooks(true);
    RegisterObjectType(L);
    RegisterSpriteType(L);
    RegisterObjectCommands(L);
    SetFieldIdGlobals(L);
    SetTableIndexGlobals(L);
    SetEngineConstants(L);
    SetObjectGlobals(L, root);
    SetDividingPoint(L);
    SetLocalDirectoryGlobals(L, localAppDir, localResourcesDir);
    DefineErrorHandler(L);
    RegisterParticleType(L);
    RegisterLuaGraphicsLibrary(L);
    // Scripts read their files through the editor in a network test run.
    if (NetworkFilesEnabled) InstallLuaFileAccess(L);
    SetConditionScriptRunner(&ConditionRunner());
    CollectBuiltinGlobals(L);
    return true;
}

void CloseLuaState() {
    lua_State* L = EngineLuaState();
    if (!L) return;
    if (GetConditionScriptRunner() == &ConditionRunner()) SetConditionScriptRunner(nullptr);
    InstallStoreHooks(false);
    ForgetObjectScriptRefs();
    // Without a state the objects' userdata, collected now, make their
    // objects forget their script references.
    SetEngineLuaState(nullptr);
    // lua_close runs the remaining finalizers, so the root is unbound only after it.
    lua_close(L);
    BindCurrentGameRoot(nullptr);
    SetObjectPathRoot(nullptr);
}

void SetTableIndexGlobals(lua_State* L) {
    TTessarline* root = CurrentGameRoot();
    for (int32_t index = -1; index < TTessarline::kTableCount; ++index) {
        std::string name = root ? root->GetClassNameE(index, true) : std::string();
        lua_pushinteger(L, index);
        lua_setglobal(L, name.c_str());
    }
}

void SetLocalDirectoryGlobals(lua_State* L, const wxString& localAppDir, const wxString& localResourcesDir) {
    // An empty directory sets no global, so in a new state a script reads nil.
    if (localAppDir.HasText()) {
        lua_pushstring(L, localAppDir.ToUtf8().c_str());
        lua_setglobal(L, "localAppDir");
    }
    if (localResourcesDir.HasText()) {
        lua_pushstring(L, localResourcesDir.ToUtf8().c_str());
        lua_setglobal(L, "localResourcesDir");
    }
}

int LuaPrint(lua_State* L) {
    int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i) {
        // tostring sits just above the arguments, at index 3 for print(1, "a"). It is addressed
        // from the bottom of the stack because the buffer may hold a slot of its own above it.
        lua_pushvalue(L, count + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (!text) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) luaL_addchar(&line, '\t');
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    // The line is built whatever the log level, so an error raised by tostring reaches the script
    // even when nothing is logged.
    if (GetLogLevel() > 1) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        Log(2, L"%s", wxString::FromUtf8(text, length).wc_str());
    }
    return 0;
}
