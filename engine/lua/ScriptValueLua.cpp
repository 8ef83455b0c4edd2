/*
 * Turns engine values into Lua stack values and reads object lists and texts back. PushScriptValue
 * handles the small kinds itself and hands those stored behind a payload to PushHeapValue, which
 * picks the table or userdata builder for the kind. Some kinds push nothing, so a caller that
 * needs exactly one value has to compare the stack top before and after, as PushArgument does.
 */
#include "lua/ScriptValueLua.h"

#include "lua/LuaApi.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectReferences.h"
#include "lua/ObjectUserdata.h"
#include "lua/TScriptValue.h"
#include "lua/TableUserdata.h"

namespace {

void PushWide(lua_State* L, const wxString& text) {
    // Lua copies the bytes during the call, so the temporary UTF-8 buffer may die at the end of
    // the statement.
    lua_pushstring(L, text.ToUtf8().c_str());
}

// Kinds 6 to 20 with a payload.
void PushHeapValue(lua_State* L, const TScriptValue& value) {
    switch (value.Kind()) {
    case kScriptString:
        PushWide(L, value.GetString());
        break;
    case kScriptPath:
        PushWide(L, value.GetPath());
        break;
    case kScriptSprite:
        PushLuaTable(L, value.GetSprite());
        break;
    case kScriptObject:
        LuaPushObject(L, value.GetObject());
        break;
    case kScriptText:
        PushLuaTextRecord(L, value.GetText());
        break;
    case kScriptIntList:
        PushLuaIntList(L, value.GetIntList());
        break;
    case kScriptFloatList:
        PushLuaFloatList(L, value.GetFloatList());
        break;
    case kScriptPointList:
        PushLuaPointList(L, value.GetPointList());
        break;
    case kScriptRectList:
        PushLuaRectList(L, value.GetRectList());
        break;
    case kScriptStringList:
        PushLuaStringList(L, value.GetStringList());
        break;
    case kScriptPathList:
        PushLuaStringList(L, value.GetPathList());
        break;
    case kScriptObjectList:
        PushObjectListTable(L, value.GetObjectList());
        break;
    case kScriptTextList:
        PushLuaTextRecordList(L, value.GetTextList());
        break;
    case kScriptBoolList:
        PushLuaBoolList(L, value.GetBoolList());
        break;
    default:
        break; // sprite lists have no Lua form
    }
}

// One element of an object array (on top of the stack) into out.
bool AppendListElement(lua_State* L, TObjectVector& out) {
    // The raw type test keeps numbers out of the text branch, where lua_isstring would let them
    // in.
    int type = lua_type(L, -1);
    if (type == LUA_TNIL) return true;
    if (type == LUA_TSTRING) {
        TTesObjRef object;
        if (!ParseObjectReference(wxString::FromCStr(lua_tostring(L, -1)), object, true)) return false;
        out.push_back(object);
        return true;
    }
    auto** block = TestObjectArg(L, -1);
    if (!block) return false;
    out.push_back(TTesObjRef(*block));
    return true;
}

} // namespace

void PushScriptValue(lua_State* L, const TScriptValue& value) {
    switch (value.Kind()) {
    case kScriptBool:
        lua_pushboolean(L, value.GetBool());
        return;
    case kScriptInt:
        lua_pushinteger(L, value.GetInt());
        return;
    case kScriptFloat:
        // Hands over the full double, unlike PushArgument, which narrows a float first.
        lua_pushnumber(L, value.GetDouble());
        return;
    case kScriptPoint:
        PushLuaPointTable(L, value.GetPoint());
        return;
    case kScriptRect:
        PushLuaRectTable(L, value.GetRect());
        return;
    default:
        break;
    }
    if (value.HasPayload())
        PushHeapValue(L, value);
    else if (value.Kind() == kScriptString || value.Kind() == kScriptPath)
        lua_pushliteral(L, "");
}

bool IsLuaPointTable(lua_State* L, int index) {
    // The index is fixed before anything is pushed: with the table on top at slot 5, -1 becomes 5
    // and still names it after "x" lies above it.
    index = lua_absindex(L, index);
    bool hasX = lua_getfield(L, index, "x") != LUA_TNIL;
    bool hasY = lua_getfield(L, index, "y") != LUA_TNIL;
    lua_pop(L, 2);
    return hasX && hasY;
}

bool ReadLuaObjectList(lua_State* L, TObjectVector& out, int index) {
    index = lua_absindex(L, index);
    // The raw length ignores a __len metamethod, while lua_gettable below honours __index.
    lua_Unsigned count = lua_rawlen(L, index);
    for (lua_Unsigned i = 1; i <= count; ++i) {
        lua_pushinteger(L, static_cast<lua_Integer>(i));
        lua_gettable(L, index);
        bool ok = AppendListElement(L, out);
        // The element is popped before the result is looked at, so a refused entry leaves the
        // stack as balanced as an accepted one.
        lua_pop(L, 1);
        if (!ok) return false;
    }
    return true;
}

void PushObjectListTable(lua_State* L, const TObjectVector& list) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    luaL_setmetatable(L, kTableMetatable);
    lua_Integer i = 1;
    for (const TTesObjRef& object : list) {
        LuaPushObject(L, object);
        // With the object on top the table is at -2; the raw store pops the object and bypasses
        // any __newindex of the metatable set above.
        lua_rawseti(L, -2, i++);
    }
}

wxString LuaStringAt(lua_State* L, int index) {
    size_t length = 0;
    // lua_tolstring turns a number into a string in its stack slot, so a caller walking a table
    // with lua_next must not pass the key's index. Other values give a null text and leave the
    // length 0.
    const char* text = lua_tolstring(L, index, &length);
    return wxString::FromUtf8(text, length);
}
