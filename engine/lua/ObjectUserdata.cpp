/*
 * Gives Lua scripts a userdata for each data object and answers reads, writes, comparison and
 * collection on it. A read resolves its key to a method or a field id, remembers that in a small
 * cache shared by the process, and then pushes the method, an identity or header value, or the
 * field's value. A write resolves the field name without the cache and hands the value to
 * SetFieldFromLua. The userdata holds a counted reference to the object, while the object holds
 * the registry reference of its userdata. RegisterObjectType must run before objects are pushed,
 * since it makes the metatable and fills the method map.
 */
#include "lua/ObjectUserdata.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaState.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectMethods.h"
#include "lua/ObjectReferences.h"
#include "lua/TableUserdata.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

using MethodMap = std::unordered_map<std::string_view, lua_CFunction>;

// The metatable's address, for the receiver test of every read (the checked
// form is taken only when the quick one fails, for its error message).
const void* g_metatable = nullptr;

// What a key means on objects of one type group, remembered per Lua string:
// scripts read the same few keys in loops, and short Lua strings are
// interned, so their address finds the entry. The entry keeps the key's text
// and is used only when that matches too, so a reused address never
// misleads.
struct TKeyMeaning {
    const char* address = nullptr;
    const TTypeGroup* group = nullptr;
    std::string text;
    lua_CFunction method = nullptr;
    int32_t fieldId = -1;
};

constexpr size_t kKeyCacheSize = 256;

// One slot per hash value, with no probing: two keys that share a slot replace each other, which
// costs a new resolution but never a wrong answer. The shifts drop low bits that alignment leaves
// alike. Address 0x1230 and group 0x4000 give 0x123 ^ 0x100 = 0x23, slot 35.
TKeyMeaning& KeyCacheSlot(const char* address, const TTypeGroup* group) {
    static TKeyMeaning slots[kKeyCacheSize];
    size_t hash = (reinterpret_cast<uintptr_t>(address) >> 4) ^ (reinterpret_cast<uintptr_t>(group) >> 6);
    return slots[hash % kKeyCacheSize];
}

// The length is compared before the bytes, so memcmp never reads past the end of either text.
bool Matches(const TKeyMeaning& entry, const char* key, size_t length, const TTypeGroup* group) {
    return entry.address == key && entry.group == group && entry.text.size() == length &&
           std::memcmp(entry.text.data(), key, length) == 0;
}

// The map's keys are views, so the name texts must outlive it.
MethodMap& ObjectMethodMap() {
    static MethodMap methods;
    return methods;
}

lua_CFunction FindMethod(const char* key, size_t length) {
    const MethodMap& methods = ObjectMethodMap();
    auto found = methods.find(std::string_view(key, length));
    return found != methods.end() ? found->second : nullptr;
}

// The block takes its own reference, which ObjectCollect gives back. A null object makes a block
// that holds null.
TTessarlineObject** NewObjectUserdata(lua_State* L, TTessarlineObject* object) {
    TTessarlineObject** block = NewEngineUserdata<TTessarlineObject>(L, kObjectUserdata, 1);
    *block = object ? object->AddRef() : nullptr;
    return block;
}

// The exposed table's __call: a userdata without object, which acts as the
// empty object.
int NewEmptyUserdata(lua_State* L) {
    lua_settop(L, 0);
    NewObjectUserdata(L, nullptr);
    return 1;
}

int ObjectToString(lua_State* L) {
    TTessarlineObject* object = *CheckObjectArg(L, 1);
    if (IsEmptyObject(object)) {
        lua_pushliteral(L, "---Empty---");
        return 1;
    }
    lua_pushfstring(L, "%s (%d,%d)", object->GetName().c_str(), static_cast<int>(object->GetTableIndex()),
                    static_cast<int>(object->GetObjectId()));
    return 1;
}

// Two userdata without an object compare as unequal here. Lua calls this only for two different
// userdata, since a value always equals itself.
int ObjectEquals(lua_State* L) {
    TTessarlineObject* a = *CheckObjectArg(L, 1);
    TTessarlineObject* b = *CheckObjectArg(L, 2);
    lua_pushboolean(L, a && b && a->GetRef() == b->GetRef());
    return 1;
}

// During CloseLuaState every object's userdata goes at once with its registry
// entry: the object must forget the reference, or a later state would find a
// stale one.
int ObjectCollect(lua_State* L) {
    TTessarlineObject** block = CheckObjectArg(L, 1);
    // The block is cleared before the release, so a later use of the same userdata finds no object
    // instead of a dangling pointer.
    if (TTessarlineObject* object = *block) {
        *block = nullptr;
        if (!EngineLuaState() && object->GetScriptRef() != 0) object->SetScriptRef(0);
        object->Release();
    }
    return 0;
}

// Keys that every object answers, the empty one included.
bool PushIdentity(lua_State* L, TTessarlineObject* object, std::string_view key) {
    if (key == "id") {
        lua_pushinteger(L, object ? object->GetObjectId() : -1);
    } else if (key == "tableId") {
        lua_pushinteger(L, object ? object->GetTableIndex() : -1);
    } else if (key == "empty") {
        lua_pushboolean(L, IsEmptyObject(object));
    } else {
        return false;
    }
    return true;
}

// Reads through the object without a test: the caller must have turned away null and empty objects
// first.
bool PushHeader(lua_State* L, TTessarlineObject* object, std::string_view key) {
    if (key == "name") {
        lua_pushstring(L, object->GetName().c_str());
    } else if (key == "order") {
        lua_pushinteger(L, object->GetSortIndex());
    } else if (key == "parent") {
        PushObject(L, object->GetParent());
    } else if (key == "parentField") {
        lua_pushinteger(L, object->GetParentField());
    } else {
        return false;
    }
    return true;
}

// Comparing the metatable's address avoids the lookup by name that a full check needs. Whatever
// fails the quick test goes on to CheckObjectArg, which raises the argument error.
TTessarlineObject* ReceiverOf(lua_State* L) {
    if (lua_getmetatable(L, 1)) {
        bool ours = lua_topointer(L, -1) == g_metatable;
        lua_pop(L, 1);
        if (ours)
            if (TTessarlineObject** block = TaggedEngineUserdata<TTessarlineObject>(L, 1, kObjectUserdata))
                return *block;
    }
    return *CheckObjectArg(L, 1);
}

// The slow way to a key's meaning: the method table, then the identity and
// header keys (no entry), then the field names.
bool ResolveKey(TTessarlineObject* object, const char* key, size_t length, TKeyMeaning& meaning) {
    meaning.method = FindMethod(key, length);
    meaning.fieldId = -1;
    if (meaning.method) return true;
    std::string_view name(key, length);
    for (const char* reserved : {"id", "tableId", "empty", "name", "order", "parent", "parentField"})
        if (name == reserved) return false;
    meaning.fieldId = object && object->GetSchema() ? LookupFieldId(object, key, length) : -1;
    return meaning.fieldId != -1 && object->GetSchema()->HasField(meaning.fieldId);
}

int ObjectIndex(lua_State* L) {
    size_t length = 0;
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &length) : nullptr;
    // The receiver is checked even when the key is not a string, so a wrong receiver raises an
    // error while a key of another type merely reads as nil.
    TTessarlineObject* object = key ? ReceiverOf(L) : *CheckObjectArg(L, 1);
    if (!key) return 0;
    // A null group is a valid part of the cache key: methods read from a userdata without an
    // object are remembered under it.
    const TTypeGroup* group = object ? object->GetSchema() : nullptr;
    TKeyMeaning& cached = KeyCacheSlot(key, group);
    TKeyMeaning meaning;
    const TKeyMeaning* known = Matches(cached, key, length, group) ? &cached : nullptr;
    if (!known && ResolveKey(object, key, length, meaning)) {
        cached = meaning;
        cached.address = key;
        cached.group = group;
        cached.text.assign(key, length);
        known = &cached;
    }
    // Methods are answered before the test for the empty object, so a script can call them on it,
    // whereas reading a header key or a field there raises an error.
    if (known && known->method) {
        lua_pushcfunction(L, known->method);
        return 1;
    }
    std::string_view name(key, length);
    if (PushIdentity(L, object, name)) return 1;
    if (IsEmptyObject(object)) {
        lua_pushliteral(L, "error: object is empty");
        return lua_error(L);
    }
    if (PushHeader(L, object, name)) return 1;
    // A schema laid out again may have lost the field since it was cached.
    if (!known || !group->HasField(known->fieldId)) {
        // An entry without a method has a field id, which ResolveKey gives only for an object with
        // a schema, so group was not null in the test above. The script gets nil after the report.
        ReportUnknownField(L, object, key);
        return 0;
    }
    return PushFieldValue(L, TTesObjRef(object), known->fieldId) ? 1 : 0;
}

// An unknown name is reported and the script goes on, while a value the field cannot take raises
// an error in SetFieldFromLua. For a null object the id is -1, which ends the condition below
// before the object is used.
int ObjectNewIndex(lua_State* L) {
    TTessarlineObject* object = *CheckObjectArg(L, 1);
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    size_t length = 0;
    const char* key = lua_tolstring(L, 2, &length);
    int32_t fieldId = object ? LookupFieldId(object, key, length) : -1;
    if (fieldId == -1 || !object->GetSchema() || !object->GetSchema()->HasField(fieldId)) {
        ReportUnknownField(L, object, key);
        return 0;
    }
    SetFieldFromLua(L, TTesObjRef(object), fieldId, 3);
    return 0;
}

void MakeMetatable(lua_State* L) {
    lua_createtable(L, 0, 1); // the exposed table, its own metatable so it can be called
    lua_pushcfunction(L, NewEmptyUserdata);
    lua_setfield(L, -2, "__call");
    // setmetatable pops the copy, and the table itself stays on the stack for the "__metatable"
    // entry.
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -2);
    luaL_newmetatable(L, kObjectMetatable);
    g_metatable = lua_topointer(L, -1);
    // With "__metatable" set, getmetatable(obj) in a script returns the exposed table, and
    // setmetatable on it fails, so scripts do not reach the real handlers that way.
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, "__metatable");
    const luaL_Reg handlers[] = {{"__tostring", ObjectToString}, {"__index", ObjectIndex},
                                 {"__newindex", ObjectNewIndex}, {"__gc", ObjectCollect},
                                 {"__eq", ObjectEquals},         {nullptr, nullptr}};
    luaL_setfuncs(L, handlers, 0);
    lua_pop(L, 2);
}

} // namespace

void RegisterObjectType(lua_State* L) {
    MakeMetatable(L);
    MethodMap& methods = ObjectMethodMap();
    // The map outlives a Lua state. Clearing it drops the methods of AddObjectMethod too, so they
    // must be added again after each registration.
    methods.clear();
    for (int i = 0; i < kObjectMethodCount; ++i)
        methods[LuaObjectMethods[i].name] = LuaObjectMethods[i].func;
    RegisterTableType(L);
}

// Replaces a method of the same name. The name is kept as a view and must stay valid. A key that
// was already read keeps its cached meaning, so add methods before scripts use their names.
void AddObjectMethod(const char* name, int (*method)(lua_State*)) {
    ObjectMethodMap()[name] = method;
}

void PushObject(lua_State* L, TTessarlineObject* object) {
    // A removed object has lost its root; it reads as the empty object.
    if (!object || !object->GetRoot()) {
        TTessarline* root = CurrentGameRoot();
        object = root ? root->GetEmptyObject().Get() : nullptr;
        if (!object) {
            NewObjectUserdata(L, nullptr);
            return;
        }
    }
    // Zero means that no userdata was registered yet. Otherwise the registered one is pushed,
    // which keeps equal objects identical as Lua values and table keys.
    if (int32_t ref = object->GetScriptRef()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        return;
    }
    NewObjectUserdata(L, object);
    // luaL_ref pops the userdata, so it is fetched again below. The registry entry is a strong
    // reference and keeps the userdata from being collected.
    int32_t ref = luaL_ref(L, LUA_REGISTRYINDEX);
    object->SetScriptRef(ref);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

void LuaPushObject(lua_State* L, const TTesObjRef& object) {
    PushObject(L, object.Get());
}

TTessarlineObject** CheckObjectArg(lua_State* L, int index) {
    return CheckEngineUserdata<TTessarlineObject>(L, index, kObjectUserdata);
}

TTessarlineObject** TestObjectArg(lua_State* L, int index) {
    return TestEngineUserdata<TTessarlineObject>(L, index, kObjectUserdata);
}

bool ToObjectRef(lua_State* L, int index, TTesObjRef& out) {
    out.Assign(*CheckObjectArg(L, index));
    return true;
}

bool OptBoolean(lua_State* L, int index, bool fallback) {
    return lua_isboolean(L, index) ? lua_toboolean(L, index) != 0 : fallback;
}

void* ToUserdata(lua_State* L, int index) {
    return lua_touserdata(L, index);
}

// The fallback joins the data table's singular name with the key: if that name is Text, "VSound"
// becomes "Sound" and then "TextSound". The id found this way is not tested against the object's
// schema, so ObjectIndex and ObjectNewIndex call HasField before they use it.
int32_t LookupFieldId(TTessarlineObject* object, const char* name, size_t length) {
    if (!object || !object->GetRoot()) return -1;
    int32_t table = object->GetTableIndex();
    int32_t id = LuaFieldIdByName(object->GetRoot(), table, name, length);
    if (id != -1) return id;
    // Running texts, actions and animations also answer to the names of the
    // data objects they run.
    int32_t dataTable = table == eActiveTexts        ? eTexts
                        : table == eActiveActions    ? eActions
                        : table == eActiveAnimations ? eAnimations
                                                     : -1;
    if (dataTable == -1) return -1;
    DropFieldPrefix(name, length);
    std::string combined = object->GetRoot()->GetSingularName(dataTable, false);
    combined.append(name, length);
    return LookupXmlNameId(combined.data(), combined.size());
}

void DumpLuaStack(lua_State* L) {
    if (GetLogLevel() <= 1) return;
    int top = lua_gettop(L);
    if (top == 0) Log(2, L"stack is emtpy");
    for (int i = 1; i <= top; ++i) {
        switch (lua_type(L, i)) {
        case LUA_TBOOLEAN:
            Log(2, L"%d %s", i, lua_toboolean(L, i) ? L"true" : L"false");
            break;
        case LUA_TNUMBER:
            // Numbers are read with lua_tonumber because lua_tostring would turn the stack slot
            // itself into a string.
            Log(2, L"%d %g", i, lua_tonumber(L, i));
            break;
        case LUA_TSTRING:
            Log(2, L"%d '%s'", i, wxString::FromCStr(lua_tostring(L, i)).wc_str());
            break;
        default:
            Log(2, L"%d %s", i, wxString::FromCStr(luaL_typename(L, i)).wc_str());
        }
    }
}

// The handle is made before the userdata leaves the stack. Afterwards the first real argument is
// at index 1, which callers rely on.
TTesObjRef TakeObjectArg(lua_State* L) {
    TTesObjRef object(*CheckObjectArg(L, 1));
    lua_remove(L, 1);
    return object;
}

// A numeric string such as "7" is refused, and fieldId then keeps its value.
bool FieldIdArg(lua_State* L, int index, int32_t& fieldId) {
    if (lua_type(L, index) != LUA_TNUMBER) return false;
    fieldId = TruncateToInt32(lua_tonumber(L, index));
    return true;
}

bool IsEmptyObject(const TTessarlineObject* object) {
    return !object || object->IsEmpty();
}

void ReportUnknownField(lua_State* L, const TTessarlineObject* object, const char* key) {
    if (GetLogLevel() >= 0) {
        TTesObjRef handle(const_cast<TTessarlineObject*>(object));
        Log(0, L"Unknown data-field \"%s\" for object %s %s.", wxString::FromCStr(key).wc_str(),
            handle.IdText().wc_str(), handle.GetName().ToWx().wc_str());
    }
    // The log level silences only the log line above; the script error is reported at every level,
    // with the key on top of the stack.
    lua_pushstring(L, key);
    ReportScriptError(L);
}
