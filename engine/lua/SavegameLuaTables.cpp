#include "lua/SavegameLuaTables.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTesObjRef.h"
#include "files/Base64.h"
#include "lua/BuiltinGlobals.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ObjectReferences.h"
#include "lua/ObjectUserdata.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// Lua's type codes as the saved objects keep them.
constexpr int32_t kBooleanValue = LUA_TBOOLEAN;
constexpr int32_t kNumberValue = LUA_TNUMBER;
constexpr int32_t kStringValue = LUA_TSTRING;
constexpr int32_t kTableValue = LUA_TTABLE;
constexpr int32_t kFunctionValue = LUA_TFUNCTION;
constexpr int32_t kUserdataValue = LUA_TUSERDATA;
constexpr int32_t kNumberKey = LUA_TNUMBER;
constexpr int32_t kStringKey = LUA_TSTRING;
// Slots one level of either walk needs: key, value and a lookup.
constexpr int kSlotsPerLevel = 4;

// The bytes up to the first zero byte.
std::string CutAtZero(const char* text, size_t length) {
    return std::string(text, strnlen(text, length));
}

std::string StringAt(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? CutAtZero(text, length) : std::string();
}

// The key's name; false for keys that are not saved: other types, and
// numbers that name no 64-bit integer (infinities, NaN, huge values).
bool KeyText(lua_State* L, int index, std::string& text) {
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING) {
        text = StringAt(L, index);
        return true;
    }
    if (type != LUA_TNUMBER) return false;
    if (lua_isinteger(L, index)) {
        text = std::to_string(static_cast<long long>(lua_tointeger(L, index)));
        return true;
    }
    const double number = std::trunc(lua_tonumber(L, index));
    if (!std::isfinite(number) || number < -9.2233720368547758e18 || number >= 9.2233720368547758e18) return false;
    text = std::to_string(static_cast<long long>(number));
    return true;
}

// A raw field of the table at index that is not nil; the stack is unchanged.
bool HasRawField(lua_State* L, int index, const char* name) {
    lua_pushstring(L, name);
    const bool present = lua_rawget(L, index) != LUA_TNIL;
    lua_pop(L, 1);
    return present;
}

bool IsEngineObject(lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) return false;
    luaL_getmetatable(L, kObjectMetatable);
    const bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

int WriteLuaDumpChunk(lua_State*, const void* bytes, size_t size, void* target) {
    static_cast<std::string*>(target)->append(static_cast<const char*>(bytes), size);
    return 0;
}

std::string DumpFunction(lua_State* L, int index) {
    std::string chunk;
    lua_pushvalue(L, index);
    if (lua_dump(L, WriteLuaDumpChunk, &chunk, 0) != 0 && GetLogLevel() >= 0)
        Log(0, L"unable to dump given function");
    lua_pop(L, 1);
    return Base64Encode(chunk.data(), static_cast<uint32_t>(chunk.size()));
}

struct SaveWalk {
    lua_State* L;
    TTessarline& root;
    std::string global; // the global whose table is being written
    bool warned = false;
};

bool Admitted(lua_State* L, int table, int value, int type, bool globals) {
    switch (type) {
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
        return true;
    case LUA_TFUNCTION:
        return !globals && HasRawField(L, table, "_savefunctions_");
    case LUA_TTABLE:
        return !HasRawField(L, value, "_temporary_");
    case LUA_TUSERDATA:
        return IsEngineObject(L, value);
    default:
        return false;
    }
}

void SaveLuaTable(SaveWalk& walk, int table, TTesObjRef parent, int32_t depth);

void WriteValue(SaveWalk& walk, int value, int type, TTesObjRef& entry, int32_t depth) {
    lua_State* L = walk.L;
    std::string text;
    switch (type) {
    case LUA_TBOOLEAN:
        text = lua_toboolean(L, value) ? "true" : "false";
        break;
    case LUA_TNUMBER:
    case LUA_TSTRING:
        lua_pushvalue(L, value); // converting a copy leaves lua_next's slots alone
        text = StringAt(L, -1);
        lua_pop(L, 1);
        break;
    case LUA_TUSERDATA: {
        TTesObjRef object;
        if (TestObjectArg(L, value) != nullptr) ToObjectRef(L, value, object);
        text = object.IdText().ToUtf8();
        break;
    }
    case LUA_TFUNCTION:
        text = DumpFunction(L, value);
        break;
    case LUA_TTABLE:
        // depth is the depth of the table holding the value.
        if (depth + 1 < kSavedLuaTableDepth) {
            SaveLuaTable(walk, value, entry, depth + 1);
        } else if (!walk.warned) {
            walk.warned = true;
            if (GetLogLevel() >= 1)
                Log(1,
                    L"The whole lua table '%s' was not saved because there are more than 10 nested levels. "
                    L"Either fix possible cyclic reference or use '_temporary_' field to avoid table being "
                    L"stored in savegames.",
                    wxString::FromStdString(walk.global).wc_str());
        }
        return;
    }
    entry.SetStringUtf8(xn::ScriptVariableValue,
                        TUtf8String::FromRange(text.data(), text.data() + text.size()), kSetQuiet);
}

// depth 0 is the globals table; the tables of globals are depth 1.
void SaveLuaTable(SaveWalk& walk, int table, TTesObjRef parent, int32_t depth) {
    lua_State* L = walk.L;
    if (!lua_checkstack(L, kSlotsPerLevel)) return;
    const bool globals = depth == 0;
    TObjectVector items;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        const int key = lua_gettop(L) - 1, value = key + 1, type = lua_type(L, value);
        std::string name;
        const bool keep = KeyText(L, key, name) && !(globals && IsBuiltinGlobal(wxString::FromStdString(name))) &&
                          Admitted(L, table, value, type, globals);
        if (keep) {
            if (globals) {
                walk.global = name;
                walk.warned = false;
            }
            TTesObjRef entry = walk.root.CreateObject(eScriptVariables, TTesObjRef(), -1, true);
            entry.SetName(TUtf8String::FromRange(name.data(), name.data() + name.size()));
            entry.SetInt(xn::ScriptVariableKeyType, lua_type(L, key) == LUA_TNUMBER ? kNumberKey : kStringKey,
                         kSetQuiet);
            entry.SetInt(xn::ScriptVariableValueType, type, kSetQuiet);
            entry.SetBool(xn::ScriptVariableIsGlobalVar, globals, kSetQuiet);
            WriteValue(walk, value, type, entry, depth);
            items.push_back(entry);
        }
        lua_pop(L, 1);
    }
    if (!parent.IsNull() && !items.empty()) parent.SetLinks(xn::ScriptVariableItems, items, false);
}

// The key of an entry, pushed; false (nothing pushed) for a key no table can
// hold (NaN) or a key type the snapshot never writes.
bool PushKey(lua_State* L, const TTesObjRef& entry) {
    const char* name = entry.GetName().c_str();
    const int32_t type = entry.GetInt(xn::ScriptVariableKeyType);
    if (type == kStringKey) {
        lua_pushstring(L, name);
        return true;
    }
    if (type != kNumberKey) return false;
    const double number = std::strtod(name, nullptr);
    if (std::isnan(number)) return false;
    lua_pushnumber(L, number);
    return true;
}

// One restore: the savegame's entries are outside data, so each is restored
// at most once (links between them may repeat an entry any number of times
// and on every path) and none writes into a table of the environment.
struct RestoreWalk {
    lua_State* L;
    int environment; // stack index of a set (table -> true) of the environment's tables
    std::unordered_set<int64_t> restored;
};

int64_t EntryKey(const TTesObjRef& entry) {
    const TObjectId& id = entry.GetRef();
    return (int64_t(id.tableIndex) << 32) | uint32_t(id.objectId);
}

// The globals table, the tables the environment's own globals hold (string,
// os, package, ...) and the tables those hold directly (package.loaded, ...):
// a saved table over one of them would change the engine's libraries.
void PushEnvironmentTables(lua_State* L) {
    lua_newtable(L);
    const int set = lua_gettop(L);
    lua_pushglobaltable(L);
    lua_pushvalue(L, -1);
    lua_pushboolean(L, 1);
    lua_rawset(L, set);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        // _G holds every global: its fields are the game's as much as the engine's.
        const bool own = lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && !lua_rawequal(L, -1, -3) &&
                         IsBuiltinGlobal(wxString::FromCStr(lua_tostring(L, -2)));
        if (own) {
            lua_pushnil(L);
            while (lua_next(L, -2) != 0) {
                if (lua_istable(L, -1)) {
                    lua_pushboolean(L, 1);
                    lua_rawset(L, set);
                } else {
                    lua_pop(L, 1);
                }
            }
            lua_pushboolean(L, 1);
            lua_rawset(L, set);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

bool IsEnvironmentTable(RestoreWalk& walk, int index) {
    lua_pushvalue(walk.L, index);
    const bool own = lua_rawget(walk.L, walk.environment) != LUA_TNIL;
    lua_pop(walk.L, 1);
    return own;
}

void LogRefused(const TTesObjRef& entry, const wchar_t* why) {
    if (GetLogLevel() >= 1)
        Log(1, L"The saved Lua value '%s' is not restored: %s",
            wxString::FromCStr(entry.GetName().c_str()).wc_str(), why);
}

void RestoreLuaTable(RestoreWalk& walk, const TObjectVector& entries, int table, int32_t depth);

void RestoreNested(RestoreWalk& walk, const TTesObjRef& entry, int table, int32_t depth) {
    lua_State* L = walk.L;
    if (depth == 0) {
        lua_getglobal(L, entry.GetName().c_str());
    } else {
        if (!PushKey(L, entry)) return;
        lua_gettable(L, table);
    }
    const bool created = lua_isnil(L, -1);
    if (created) {
        lua_pop(L, 1);
        if (!PushKey(L, entry)) return;
        lua_newtable(L);
    } else if (lua_istable(L, -1) && IsEnvironmentTable(walk, -1)) {
        LogRefused(entry, L"it names a table of the engine's environment");
        lua_pop(L, 1);
        return;
    }
    if (lua_istable(L, -1) && depth + 1 < kSavedLuaTableDepth) {
        TObjectVector items;
        entry.GetLinkObjects(xn::ScriptVariableItems, 0, items);
        RestoreLuaTable(walk, items, lua_gettop(L), depth + 1);
    }
    if (created)
        lua_settable(L, table);
    else
        lua_pop(L, 1);
}

// False for a value that is not restored (nothing pushed).
bool PushValue(lua_State* L, const TTesObjRef& entry, int32_t type) {
    const TUtf8String& text = entry.GetString(xn::ScriptVariableValue);
    switch (type) {
    case kBooleanValue:
        lua_pushboolean(L, std::strcmp(text.c_str(), "true") == 0);
        return true;
    case kNumberValue:
        lua_pushnumber(L, std::strtod(text.c_str(), nullptr));
        return true;
    case kStringValue:
        lua_pushstring(L, text.c_str());
        return true;
    case kUserdataValue: {
        TTesObjRef object;
        ParseObjectReference(wxString::FromCStr(text.c_str()), object, true);
        LuaPushObject(L, object);
        return true;
    }
    default:
        return false;
    }
}

void RestoreEntry(RestoreWalk& walk, const TTesObjRef& entry, int table, int32_t depth) {
    lua_State* L = walk.L;
    if (!walk.restored.insert(EntryKey(entry)).second) return;
    if (depth == 0 && IsBuiltinGlobal(wxString::FromCStr(entry.GetName().c_str()))) {
        LogRefused(entry, L"the name belongs to the engine's environment");
        return;
    }
    const int32_t type = entry.GetInt(xn::ScriptVariableValueType);
    if (type == kTableValue) {
        RestoreNested(walk, entry, table, depth);
        return;
    }
    if (type == kFunctionValue) {
        if (GetLogLevel() >= 2)
            Log(2, L"The saved function '%s' keeps the game's own value: savegames hold no code.",
                wxString::FromCStr(entry.GetName().c_str()).wc_str());
        return;
    }
    if (!PushKey(L, entry)) return;
    if (!PushValue(L, entry, type)) {
        lua_pop(L, 1);
        return;
    }
    lua_rawset(L, table);
}

void RestoreLuaTable(RestoreWalk& walk, const TObjectVector& entries, int table, int32_t depth) {
    // Key, value and the lookup of a nested table; a stack that cannot grow
    // that far ends the restore of this table.
    if (!lua_checkstack(walk.L, kSlotsPerLevel)) return;
    for (const TTesObjRef& entry : entries) RestoreEntry(walk, entry, table, depth);
}

} // namespace

void SaveLuaGlobals(lua_State* L, TTessarline& root) {
    if (L == nullptr) return;
    lua_settop(L, 0);
    lua_pushglobaltable(L);
    SaveWalk walk{L, root, {}, false};
    SaveLuaTable(walk, 1, TTesObjRef(), 0);
    lua_settop(L, 0);
}

void SaveLuaGlobals(TTessarline& root) {
    SaveLuaGlobals(EngineLuaState(), root);
}

void RestoreLuaGlobals(lua_State* L, TTessarline& root) {
    if (L == nullptr) return;
    TObjectVector all, globals;
    root.GetObjects(eScriptVariables, all, false);
    for (const TTesObjRef& entry : all)
        if (entry.GetBool(xn::ScriptVariableIsGlobalVar)) globals.push_back(entry);
    if (globals.empty()) return;
    lua_settop(L, 0);
    if (!lua_checkstack(L, 2 * kSlotsPerLevel)) return;
    lua_pushglobaltable(L);
    PushEnvironmentTables(L);
    RestoreWalk walk{L, 2, {}};
    RestoreLuaTable(walk, globals, 1, 0);
    lua_settop(L, 0);
}

void RestoreLuaGlobals(TTessarline& root) {
    RestoreLuaGlobals(EngineLuaState(), root);
}
