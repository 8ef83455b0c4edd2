#include "lua/TableUserdata.h"

#include <cstring>
#include <string>

#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "lua/EngineUserdata.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ObjectLists.h"
#include "lua/ObjectUserdata.h"
#include "platform/Log.h"

namespace {

// Table globals and object lists are Lua tables; any other value that a
// script gave the metatable is refused before it is read as one.
void CheckListReceiver(lua_State* L) {
    if (lua_type(L, 1) != LUA_TTABLE) RefuseForeignValue(L, 1, kTableMetatable);
}

// The root's table a table global stands for; null for an object list or
// when the root has no such table.
bool TableOf(lua_State* L, int index, TTable*& table) {
    lua_pushliteral(L, "tableId");
    if (lua_rawget(L, index) == LUA_TNIL) {
        lua_pop(L, 1);
        return false;
    }
    lua_Integer tableIndex = lua_tointeger(L, -1);
    lua_pop(L, 1);
    TTessarline* root = CurrentGameRoot();
    table = root && tableIndex >= 0 && tableIndex < TTessarline::kTableCount
                ? root->GetTable(static_cast<int32_t>(tableIndex))
                : nullptr;
    return true;
}

int TableLength(lua_State* L) {
    CheckListReceiver(L);
    TTable* table = nullptr;
    if (!TableOf(L, 1, table)) {
        lua_pushinteger(L, static_cast<lua_Integer>(lua_rawlen(L, 1)));
        return 1;
    }
    if (!table) return 0;
    lua_pushinteger(L, table->GetObjectCount());
    return 1;
}

int TableGlobalIndex(lua_State* L, TTable* table) {
    if (lua_type(L, 2) == LUA_TSTRING) {
        const char* name = lua_tostring(L, 2);
        if (std::strcmp(name, "__len") == 0) {
            lua_pushinteger(L, table->GetObjectCount());
            return 1;
        }
        TTesObjRef object;
        table->FindObjectByName(wxString::FromCStr(name), object);
        LuaPushObject(L, object);
        return 1;
    }
    lua_Integer position = lua_tointegerx(L, 2, nullptr);
    TTessarlineObject* object = nullptr;
    if (position < 1 || position > table->GetObjectCount() ||
        !table->GetObjectAt(static_cast<int32_t>(position - 1), object)) {
        if (GetLogLevel() >= 0) Log(0, L"Index out of bounds %d", static_cast<int>(position));
        return 0;
    }
    PushObject(L, object);
    return 1;
}

// By name: through the name index of a cached link list, else the first
// entry (in traversal order) whose name matches.
int ObjectListIndex(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const char* name = lua_tostring(L, 2);
    if (PushLinkListEntryByName(L, 1, name)) return 1;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        TTessarlineObject* object = *CheckObjectArg(L, lua_gettop(L));
        if (object && object->GetName().EqualsCStr(name)) return 1;
        lua_pop(L, 1);
    }
    return 0;
}

int TableIndex(lua_State* L) {
    CheckListReceiver(L);
    int keyType = lua_type(L, 2);
    if (keyType != LUA_TNUMBER && keyType != LUA_TSTRING) return 0;
    TTable* table = nullptr;
    if (!TableOf(L, 1, table)) return keyType == LUA_TSTRING ? ObjectListIndex(L) : 0;
    return table ? TableGlobalIndex(L, table) : 0;
}

// The exposed table's __call: a new, empty object list.
int NewObjectList(lua_State* L) {
    lua_settop(L, 0);
    lua_newtable(L);
    luaL_setmetatable(L, kTableMetatable);
    return 1;
}

} // namespace

void RegisterTableType(lua_State* L) {
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, NewObjectList);
    lua_setfield(L, -2, "__call");
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -2);
    luaL_newmetatable(L, kTableMetatable);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, "__metatable");
    lua_pushcfunction(L, TableIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, TableLength);
    lua_setfield(L, -2, "__len");
    lua_pop(L, 2);
    TTessarline* root = CurrentGameRoot();
    for (int32_t index = 0; index < TTessarline::kTableCount; ++index) {
        lua_createtable(L, 0, 1);
        lua_pushinteger(L, index);
        lua_setfield(L, -2, "tableId");
        luaL_setmetatable(L, kTableMetatable);
        lua_setglobal(L, root ? root->GetPluralName(index, false).c_str() : "");
    }
}
