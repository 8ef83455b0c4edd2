// Writing fields from Lua values (setValue and obj.Field = value) and the
// description table of an object (info). Every write goes through the store's
// setter in its "only a change" mode: the data is marked modified and the
// object's listeners hear the change.
#include <string>

#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "lua/LuaApi.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectMethods.h"
#include "lua/ObjectReferences.h"
#include "lua/ObjectUserdata.h"
#include "lua/ScriptValueLua.h"
#include "lua/SpriteUserdata.h"
#include "platform/wxFileName.h"

namespace {

// A handle without a root gives an empty class name, so the failure message can still be formatted
// for it.
std::string ClassNameOf(const TTesObjRef& object) {
    TTessarline* root = object.GetRoot();
    return root ? root->GetClassNameE(object.GetRef().tableIndex, false) : std::string();
}

// luaL_error does not return; the int result only lets a caller write "return
// RaiseSetValueFailure(...)". The suffix goes directly behind "failed", so it brings its own comma
// and space.
int RaiseSetValueFailure(lua_State* L, const TTesObjRef& object, const char* suffix) {
    return luaL_error(L, "call to setValue on object %s (%s,%d) failed%s\n", object.GetName().c_str(),
                      ClassNameOf(object).c_str(), static_cast<int>(object.GetRef().objectId), suffix);
}

// A false result becomes a Lua error in SetFieldFromLua, so a number given to a string or list
// field raises instead of being converted.
bool SetFromNumber(lua_State* L, TTesObjRef& object, int32_t fieldId, int type, int at) {
    switch (type) {
    case kTypeInt:
        return object.SetInt(fieldId, TruncateToInt32(lua_tonumber(L, at)), kSetChanged);
    case kTypeBool:
        return object.SetBool(fieldId, true, kSetChanged); // every number is true in Lua, 0 included
    case kTypeFloat:
        return object.SetFloat(fieldId, static_cast<float>(lua_tonumber(L, at)), kSetChanged);
    default:
        return false;
    }
}

bool SetFromString(lua_State* L, TTesObjRef& object, int32_t fieldId, int type, int at) {
    // The pointer belongs to the Lua string, which stays in its stack slot for the whole call, so
    // it remains valid until the setters have run.
    const char* text = lua_tostring(L, at);
    switch (type) {
    case kTypeString:
        return object.SetStringUtf8(fieldId, TUtf8String::FromCStr(text), kSetChanged);
    case kTypePath:
        return object.SetStringWx(fieldId, NormalizePathCopy(wxString::FromCStr(text)), kSetChanged);
    case kTypeLink: {
        TTesObjRef target;
        // The pair "(-1,-1)" parses with success and leaves target as constructed, so the link is
        // then set to the reference of an empty handle. Empty or malformed text fails here, before
        // the field is touched.
        if (!ParseObjectReference(wxString::FromCStr(text), target, true)) return false;
        return object->SetLinkFieldEx(fieldId, target.GetRef(), true);
    }
    default:
        return false;
    }
}

// Each case reads into a local value first and calls the setter only if the reader accepted the
// table. A table of the wrong shape therefore leaves the field as it was and ends in the error
// raised by SetFieldFromLua.
bool SetFromTable(lua_State* L, TTesObjRef& object, int32_t fieldId, int type, int at) {
    switch (type) {
    case kTypePoint: {
        wxPoint point;
        return ReadLuaPointTable(L, point, at) && object.SetPoint(fieldId, point, kSetChanged);
    }
    case kTypeRect: {
        TRect rect;
        return ReadLuaRectTable(L, rect, at) && object.SetRect(fieldId, rect, kSetChanged);
    }
    case kTypeSprite: {
        TSprite sprite;
        return ReadLuaTable(L, sprite, at) && object.SetSprite(fieldId, sprite, kSetChanged);
    }
    case kTypePointList: {
        TPointList list;
        return ReadLuaPointList(L, list, at) && object.SetPoints(fieldId, list, kSetChanged);
    }
    case kTypeRectList: {
        TRectList list;
        return ReadLuaRectList(L, list, at) && object.SetRects(fieldId, list, kSetChanged);
    }
    case kTypeSpriteList: {
        TSpriteList list;
        return ReadLuaSpriteList(L, list, at) && object.SetSprites(fieldId, list, kSetChanged);
    }
    case kTypeRecordList: {
        TRecordList list;
        return ReadLuaTextRecordList(L, list, at) && object.SetRecordList(fieldId, list, kSetChanged);
    }
    case kTypeBoolList: {
        TBoolList list;
        return ReadLuaBoolList(L, list, at) && object.SetBools(fieldId, list, kSetChanged);
    }
    case kTypeLinkList: {
        TObjectVector list;
        return ReadLuaObjectList(L, list, at) && object.SetLinks(fieldId, list, true);
    }
    default:
        return false;
    }
}

bool SetFromUserdata(lua_State* L, TTesObjRef& object, int32_t fieldId, int type, int at) {
    if (type == kTypeLink) {
        TTessarlineObject* target = *CheckObjectArg(L, at);
        // A userdata without an object writes a default TObjectId instead of failing.
        return object->SetLinkFieldEx(fieldId, target ? target->GetRef() : TObjectId(), true);
    }
    if (type == kTypeSprite) return object.SetSprite(fieldId, **CheckSpriteArg(L, at), kSetChanged);
    return false;
}

} // namespace

// Converts by the Lua type first and the field type second. Nil, a missing value, functions,
// threads and light userdata return without a write or an error, so obj.Field = nil changes
// nothing.
void SetFieldFromLua(lua_State* L, TTesObjRef object, int32_t fieldId, int at) {
    // The index is made absolute because later pushes would shift a negative one: with three
    // values on the stack, -1 becomes 3 and stays the same slot.
    at = lua_absindex(L, at);
    int type = object.GetFieldType(fieldId);
    bool ok = false;
    switch (lua_type(L, at)) {
    case LUA_TNONE:
    case LUA_TNIL:
    case LUA_TLIGHTUSERDATA:
    case LUA_TFUNCTION:
    case LUA_TTHREAD:
        return;
    case LUA_TBOOLEAN:
        // The field type is not consulted for a boolean; the setter's result alone decides whether
        // the write counts as failed.
        ok = object.SetBool(fieldId, lua_toboolean(L, at) != 0, kSetChanged);
        break;
    case LUA_TNUMBER:
        ok = SetFromNumber(L, object, fieldId, type, at);
        break;
    case LUA_TSTRING:
        ok = SetFromString(L, object, fieldId, type, at);
        break;
    case LUA_TTABLE:
        ok = SetFromTable(L, object, fieldId, type, at);
        break;
    case LUA_TUSERDATA:
        ok = SetFromUserdata(L, object, fieldId, type, at);
        break;
    default:
        break;
    }
    if (!ok) RaiseSetValueFailure(L, object, "");
}

// TakeObjectArg removes the receiver, so the arguments move down by one: for obj:setValue(7, "x")
// the id 7 is at 1 and "x" at 2. Without a second argument the slot reads as LUA_TNONE and the
// call does nothing.
int ObjectSetValue(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    int32_t fieldId = -1;
    if (!FieldIdArg(L, 1, fieldId)) return RaiseSetValueFailure(L, self, ", first argument is not a number.");
    SetFieldFromLua(L, self, fieldId, 2);
    return 0;
}

// The result table stays below whatever is pushed next, so index -2 in the setfield calls means
// that table, except while the nested id table is being filled.
int ObjectInfo(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    TTessarline* root = self.GetRoot();
    lua_newtable(L);
    lua_pushstring(L, root ? root->GetSingularName(self.GetRef().tableIndex, false).c_str() : "");
    lua_setfield(L, -2, "_Type");
    lua_pushstring(L, self.GetName().c_str());
    lua_setfield(L, -2, "_Name");
    // The nested table is now on top and takes the next two fields; the third setfield then pops
    // it into the result as "_Id".
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, self.GetRef().tableIndex);
    lua_setfield(L, -2, "tableId");
    lua_pushinteger(L, self.GetRef().objectId);
    lua_setfield(L, -2, "id");
    lua_setfield(L, -2, "_Id");
    LuaPushObject(L, self.GetParent());
    lua_setfield(L, -2, "_Parent");
    // The entries so far exist for the empty object too. The loop below needs a schema, so it must
    // not run for one.
    if (self.IsEmpty()) return 1;
    // setfield pops a value, so it may run only when PushFieldValue reports that it pushed one; a
    // field without a value has no key in the result.
    for (const TFieldDef& def : self->GetSchema()->GetFields())
        if (PushFieldValue(L, self, def.fieldId)) lua_setfield(L, -2, GetXmlName(def.fieldId));
    return 1;
}
