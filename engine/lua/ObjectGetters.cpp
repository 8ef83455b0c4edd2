// The object userdata's method table and its reading methods: the typed
// getters, identity and names, relative paths, texts of one language, and the
// curve and audio methods whose work belongs to other subsystems.
#include <string>

#include "animation/curves/TCurve.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectMethods.h"
#include "lua/ObjectReferences.h"
#include "lua/ObjectUserdata.h"
#include "lua/SpriteUserdata.h"

namespace {

using Pusher = void (*)(lua_State*, const TTesObjRef&, int32_t);

// TypedGetter returns 1 after calling a pusher, so a pusher has to leave exactly one value on the
// stack. The common signature lets a function be either a template argument or the result of
// PusherOfType.
void PushBool(lua_State* L, const TTesObjRef& o, int32_t id) {
    lua_pushboolean(L, o.GetBool(id));
}
void PushInt(lua_State* L, const TTesObjRef& o, int32_t id) {
    lua_pushinteger(L, o.GetInt(id));
}
void PushFloat(lua_State* L, const TTesObjRef& o, int32_t id) {
    lua_pushnumber(L, o.GetFloat(id));
}
void PushStr(lua_State* L, const TTesObjRef& o, int32_t id) {
    lua_pushstring(L, o.GetString(id).c_str());
}
// lua_pushstring copies the bytes into Lua before the temporary UTF-8 string dies at the end of
// the statement.
void PushPath(lua_State* L, const TTesObjRef& o, int32_t id) {
    lua_pushstring(L, o.GetPathWx(id).ToUtf8().c_str());
}
void PushPoint(lua_State* L, const TTesObjRef& o, int32_t id) {
    PushLuaPointTable(L, o.GetPoint(id));
}
void PushRect(lua_State* L, const TTesObjRef& o, int32_t id) {
    PushLuaRectTable(L, o.GetRect(id));
}
void PushSpriteField(lua_State* L, const TTesObjRef& o, int32_t id) {
    PushSprite(L, o.GetSprite(id));
}
void PushLink(lua_State* L, const TTesObjRef& o, int32_t id) {
    LuaPushObject(L, o.GetLink(id));
}
void PushLinks(lua_State* L, const TTesObjRef& o, int32_t id) {
    PushLinkListTable(L, o, id);
}
// Joins a list reader and a list writer at compile time. Get's return value is dropped, so when it
// adds nothing, Push simply receives an empty list.
template <class List, int32_t (TTesObjRef::*Get)(int32_t, List&) const, void (*Push)(lua_State*, const List&)>
void PushList(lua_State* L, const TTesObjRef& o, int32_t id) {
    List list;
    (o.*Get)(id, list);
    Push(L, list);
}
// These are constant function pointers, which is what allows them as template arguments of
// TypedGetter in the method table below.
constexpr Pusher PushPoints = PushList<TPointList, &TTesObjRef::GetPoints, PushLuaPointList>;
constexpr Pusher PushRects = PushList<TRectList, &TTesObjRef::GetRects, PushLuaRectList>;
constexpr Pusher PushSprites = PushList<TSpriteList, &TTesObjRef::GetSprites, PushLuaSpriteList>;
constexpr Pusher PushBools = PushList<TBoolList, &TTesObjRef::GetBools, PushLuaBoolList>;
constexpr Pusher PushPaths = PushList<TStringList, &TTesObjRef::GetPaths, PushLuaStringList>;
constexpr Pusher PushInts = PushList<TIntList, &TTesObjRef::GetInts, PushLuaIntList>;
constexpr Pusher PushFloats = PushList<TFloatList, &TTesObjRef::GetFloats, PushLuaFloatList>;
constexpr Pusher PushTexts = PushList<TRecordList, &TTesObjRef::GetRecordList, PushLuaTextRecordList>;

// getInt and the like: the object, then the field id, which must be a number.
template <Pusher P> int TypedGetter(lua_State* L) {
    // Taking the object removes it from the stack, so the other arguments move down by one: for
    // obj:getInt(7) the 7 is at index 1 from here on.
    TTesObjRef self = TakeObjectArg(L);
    int32_t fieldId = -1;
    // Without a numeric id the method returns no values, which a script sees as nil, not as an
    // error.
    if (!FieldIdArg(L, 1, fieldId)) return 0;
    P(L, self, fieldId);
    return 1;
}

// Lets the field's own type choose the pusher, for PushFieldValue. The typed getters don't come
// through here: getInt applies PushInt without looking at the field's type.
Pusher PusherOfType(int32_t type) {
    switch (type) {
    case kTypeBool:
        return PushBool;
    case kTypeInt:
        return PushInt;
    case kTypeString:
        return PushStr;
    case kTypePath:
        return PushPath;
    case kTypeFloat:
        return PushFloat;
    case kTypeRectList:
        return PushRects;
    case kTypeSpriteList:
        return PushSprites;
    case kTypePointList:
        return PushPoints;
    case kTypeIntList:
        return PushInts;
    case kTypePathList:
        return PushPaths;
    case kTypeFloatList:
        return PushFloats;
    case kTypePoint:
        return PushPoint;
    case kTypeRect:
        return PushRect;
    case kTypeSprite:
        return PushSpriteField;
    case kTypeLink:
        return PushLink;
    case kTypeLinkList:
        return PushLinks;
    case kTypeRecordList:
        return PushTexts;
    case kTypeBoolList:
        return PushBools;
    default:
        return nullptr; // string lists have no Lua form here
    }
}

// Only looks at the object, so the userdata can stay at index 1 and no handle is taken.
int IsEmptyMethod(lua_State* L) {
    lua_pushboolean(L, IsEmptyObject(*CheckObjectArg(L, 1)));
    return 1;
}

int IsAnyObjectMethod(lua_State* L) {
    TTessarlineObject* object = *CheckObjectArg(L, 1);
    // A userdata without an object gives false; the null test has to come before the call.
    lua_pushboolean(L, object && object->IsAnyObject());
    return 1;
}

// Each push puts the value above the table, so the table is at -2 when lua_setfield stores the
// value and pops it.
int GetIdMethod(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, self.GetRef().tableIndex);
    lua_setfield(L, -2, "tableId");
    lua_pushinteger(L, self.GetRef().objectId);
    lua_setfield(L, -2, "id");
    return 1;
}

int GetParentMethod(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    LuaPushObject(L, self.GetParent());
    return 1;
}

// A path of field steps relative to the object (".Objects[Door]").
int GetObjectMethod(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    // lua_type is stricter than lua_isstring here: a number isn't accepted as a path.
    if (lua_type(L, 1) != LUA_TSTRING) return 0;
    wxString steps = wxString::FromCStr(lua_tostring(L, 1));
    TTesObjRef found = self;
    // The resolver moves found forward step by step, so a failure at the second step would leave
    // it at the first step's target. The reset makes a failed path yield an empty object instead.
    // An empty path succeeds and gives the object itself.
    if (!ResolvePathFields(steps, found, OptBoolean(L, 2, true))) found.Reset();
    LuaPushObject(L, found);
    return 1;
}

int GetNameMethod(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    lua_pushstring(L, self.GetName().c_str());
    return 1;
}

int SetNameMethod(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    // Anything but a real string is ignored silently and the name stays as it was.
    if (lua_type(L, 1) == LUA_TSTRING) self.SetName(TUtf8String::FromCStr(lua_tostring(L, 1)));
    return 0;
}

int ClearLinkMethod(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    int32_t fieldId = -1;
    // A missing or non-numeric field id leaves the object unchanged and raises nothing.
    if (FieldIdArg(L, 1, fieldId)) self.UnlinkField(fieldId, true);
    return 0;
}

// The language argument, or the id of the game's standard language.
int32_t LanguageArg(lua_State* L, int index) {
    // Only a number selects a language; nil, a missing argument or even a numeric string falls
    // through to the standard language. Without a root there is no standard to ask for and the
    // result is -1.
    if (lua_type(L, index) == LUA_TNUMBER) return TruncateToInt32(lua_tonumber(L, index));
    TTessarline* root = GetObjectPathRoot();
    return root ? root->GetGameObject().GetLink(xn::GameStandardLanguage).GetRef().objectId : -1;
}

// The text object a link field refers to, or an empty handle.
TTesObjRef LinkedText(const TTesObjRef& self, int32_t fieldId) {
    TTesObjRef text = self.GetLink(fieldId);
    // The table is compared as well as the emptiness, because a link may refer to an object of
    // another table, which must not be read through the text fields.
    return text.GetRef().tableIndex == eTexts && !text.IsEmpty() ? text : TTesObjRef();
}

int GetTextStrMethod(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    int32_t fieldId = -1;
    if (!FieldIdArg(L, 1, fieldId)) return 0;
    int32_t language = LanguageArg(L, 2);
    const TRecordList* records = nullptr;
    // text stays in scope until the loop below is finished, as records is only a pointer to the
    // list obtained through it.
    TTesObjRef text = LinkedText(self, fieldId);
    if (!text.IsEmpty()) text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records)
        for (const TTextRecord& record : *records)
            if (record.language == language) {
                lua_pushstring(L, record.text.c_str());
                return 1;
            }
    // A missing link, a link to something other than a text and a language without a record all
    // give an empty string. Only a bad field id gives no value at all.
    lua_pushliteral(L, "");
    return 1;
}

// Through the store's setter, so the change marks the data modified and its
// listeners hear it.
int SetTextStrMethod(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    int32_t fieldId = -1;
    // With the object removed, the arguments are the field id at 1, the text at 2 and the optional
    // language at 3.
    if (!FieldIdArg(L, 1, fieldId) || lua_type(L, 2) != LUA_TSTRING) return 0;
    TTesObjRef text = LinkedText(self, fieldId);
    if (text.IsEmpty()) return 0;
    int32_t language = LanguageArg(L, 3);
    // A local list is edited and then written back whole, so the records of the other languages
    // must be read into it first or they would be lost.
    TRecordList records;
    text.GetRecordList(xn::TextTextLanguages, records);
    TTextRecord* entry = nullptr;
    for (TTextRecord& record : records)
        if (record.language == language) {
            entry = &record;
            break;
        }
    // No record has this language yet, so one is added. The pointer is taken after the insertion,
    // since growing the list can move its elements.
    if (!entry) {
        records.emplace_back();
        entry = &records.back();
        entry->language = language;
    }
    entry->text = TUtf8String::FromCStr(lua_tostring(L, 2));
    text.SetRecordList(xn::TextTextLanguages, records, kSetChanged);
    return 0;
}

// The receiver of a method that works on one table only.
TTesObjRef TakeObjectOfTable(lua_State* L, int32_t table, const char* refusal) {
    TTesObjRef self = TakeObjectArg(L);
    // lua_error doesn't return, so code after this check can count on a non-empty object of the
    // wanted table.
    if (self.IsEmpty() || self.GetRef().tableIndex != table) {
        lua_pushstring(L, refusal);
        lua_error(L);
    }
    return self;
}

// The curve of the receiver, which must be a curve object, and the position
// along it (argument 1).
const TCurve& CurveArg(lua_State* L, float& position) {
    TTesObjRef self = TakeObjectOfTable(L, eCurves, "expected curve object");
    // luaL_checknumber raises an argument error for anything that is neither a number nor a
    // numeric string. The value is narrowed to float.
    position = static_cast<float>(luaL_checknumber(L, 1));
    return GetCurve(self);
}

int CurveAtMethod(lua_State* L) {
    float position = 0;
    const TCurve& curve = CurveArg(L, position);
    PushLuaPointTable(L, curve.PositionAt(position));
    return 1;
}

int CurveDirectionMethod(lua_State* L) {
    float position = 0;
    const TCurve& curve = CurveArg(L, position);
    lua_pushnumber(L, curve.DirectionAt(position));
    return 1;
}

int CurveDerivateMethod(lua_State* L) {
    float position = 0;
    // CurveArg fills position before DerivativeAt receives it: since C++17 the object expression
    // is evaluated ahead of the call's arguments.
    const CurvePoint derivative = CurveArg(L, position).DerivativeAt(position);
    lua_createtable(L, 0, 2);
    lua_pushnumber(L, derivative.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, derivative.y);
    lua_setfield(L, -2, "y");
    return 1;
}

// The template values are the operation code and the defaults for two optional integers. For
// example, stop() passes 1, 1, 50 to the hook, and stop(0) passes 1, 0, 50. nil counts as missing,
// while another value that isn't an integer raises an error, even when no hook is installed.
template <int32_t Operation, int32_t First, int32_t Second> int AudioMethod(lua_State* L) {
    TTesObjRef self = TakeObjectOfTable(L, eAudioBusses, "expected audio container object");
    int32_t first = static_cast<int32_t>(luaL_optinteger(L, 1, First));
    int32_t second = static_cast<int32_t>(luaL_optinteger(L, 2, Second));
    if (LuaHooks().audioControl) LuaHooks().audioControl(self, Operation, first, second);
    return 0;
}

// The tween takes the whole argument list, the object included.
int ToMethod(lua_State* L) {
    // Unlike TakeObjectArg, this check leaves the object at index 1, where the hook expects it.
    // Results the hook may push are not handed to the script, because the method returns 0.
    CheckObjectArg(L, 1);
    if (LuaHooks().objectTween) LuaHooks().objectTween(L);
    return 0;
}

} // namespace

// The array has no null entry at its end, so a loop over it must stop at kObjectMethodCount.
// luaL_setfuncs, which looks for a null name, would run past the end.
const luaL_Reg LuaObjectMethods[] = {
    {"isEmpty", IsEmptyMethod},
    {"isAnyObject", IsAnyObjectMethod},
    {"getId", GetIdMethod},
    {"getParent", GetParentMethod},
    {"getObject", GetObjectMethod},
    {"getName", GetNameMethod},
    {"setName", SetNameMethod},
    {"setValue", ObjectSetValue},
    {"clearLink", ClearLinkMethod},
    {"setTextStr", SetTextStrMethod},
    {"getInt", TypedGetter<PushInt>},
    {"getFloat", TypedGetter<PushFloat>},
    {"getBool", TypedGetter<PushBool>},
    {"getStr", TypedGetter<PushStr>},
    {"getPath", TypedGetter<PushPath>},
    {"getSprite", TypedGetter<PushSpriteField>},
    {"getRect", TypedGetter<PushRect>},
    {"getPoint", TypedGetter<PushPoint>},
    {"getLink", TypedGetter<PushLink>},
    {"getLinks", TypedGetter<PushLinks>},
    {"debug", ObjectTraceback},
    {"getPoints", TypedGetter<PushPoints>},
    {"getRects", TypedGetter<PushRects>},
    {"getSprites", TypedGetter<PushSprites>},
    {"getBools", TypedGetter<PushBools>},
    {"getPaths", TypedGetter<PushPaths>},
    {"getInts", TypedGetter<PushInts>},
    {"getFloats", TypedGetter<PushFloats>},
    {"getTexts", TypedGetter<PushTexts>},
    {"getTextStr", GetTextStrMethod},
    {"duplicate", ObjectDuplicate},
    {"create", ObjectCreate},
    {"remove", ObjectRemove},
    {"to", ToMethod},
    {"info", ObjectInfo},
    {"curveAt", CurveAtMethod},
    {"curveDirection", CurveDirectionMethod},
    {"curveDerivate", CurveDerivateMethod},
    {"start", AudioMethod<0, 0, 0>},
    {"stop", AudioMethod<1, 1, 50>},
    {"stopAll", AudioMethod<2, 1, 50>},
};
// Derived from the array, so a new method needs only its line above.
const int kObjectMethodCount = static_cast<int>(sizeof(LuaObjectMethods) / sizeof(LuaObjectMethods[0]));

// The field's type decides before anything is pushed, so on false the stack is unchanged and the
// caller can still push something of its own.
bool PushFieldValue(lua_State* L, const TTesObjRef& object, int32_t fieldId) {
    Pusher push = PusherOfType(object.GetFieldType(fieldId));
    if (!push) return false;
    push(L, object, fieldId);
    return true;
}
