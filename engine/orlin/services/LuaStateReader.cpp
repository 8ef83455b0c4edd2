/*
 * Reads names and completions out of a live Lua state and leaves its stack and hook as they were.
 * The public lookups hand a lambda to Protected, which runs it under lua_pcall with an
 * instruction-count hook. LuaPathCandidates starts at the global table, lets Step replace the
 * value on top by its entry for one path key at a time, then lists what it reached by the kind of
 * value. The listing helpers keep the stack height, so that value stays at index -1 between them.
 */
#include "orlin/services/LuaStateReader.h"

#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "lua/LuaApi.h"
#include "lua/ObjectUserdata.h"
#include "lua/TableUserdata.h"

#include <cstring>
#include <functional>

namespace {

using Body = std::function<void(lua_State*)>;

// The body travels as a light userdata in argument 1. The pointer stays valid because Protected
// waits for the call to end before its caller's lambda goes away.
int RunBody(lua_State* L) {
    (*static_cast<Body*>(lua_touserdata(L, 1)))(L);
    return 0;
}

void StopLongCall(lua_State* L, lua_Debug*) {
    // The error unwinds from the hook to the lua_pcall in Protected, which then returns false.
    luaL_error(L, "stopped: the lookup ran too long");
}

// Runs body in protected mode with the instruction budget; the stack and
// the state's own hook are restored afterwards.
bool Protected(lua_State* L, const Body& body) {
    if (L == nullptr || !lua_checkstack(L, 10)) return false;
    const int top = lua_gettop(L);
    // The old hook, mask and count are read before they are replaced, so that a hook set by
    // someone else works again after the lookup.
    const lua_Hook hook = lua_gethook(L);
    const int mask = lua_gethookmask(L);
    const int count = lua_gethookcount(L);
    lua_sethook(L, StopLongCall, LUA_MASKCOUNT, kLuaLookupInstructionBudget);
    lua_pushcfunction(L, RunBody);
    lua_pushlightuserdata(L, const_cast<Body*>(&body));
    const bool ok = lua_pcall(L, 1, 0, 0) == LUA_OK;
    lua_sethook(L, hook, mask, count);
    // Drops what is left above the old top, such as the error message lua_pcall pushes on failure.
    lua_settop(L, top);
    return ok;
}

void PushGlobals(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
}

// The "__name" of the value's metatable, read raw; empty when there is none.
std::string MetatableName(lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) return {};
    lua_pushliteral(L, "__name");
    lua_rawget(L, -2);
    // The type is tested first because lua_tostring gives null for a nil, and a std::string must
    // not be built from null.
    std::string name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    lua_pop(L, 2);
    return name;
}

bool IsEngineUserdata(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA) return false;
    const std::string name = MetatableName(L, index);
    return name == kObjectMetatable || name == kTableMetatable;
}

void PushKey(lua_State* L, const LuaPathKey& key) {
    if (key.numeric)
        lua_pushinteger(L, key.number);
    else
        lua_pushlstring(L, key.name.data(), key.name.size());
}

// Replaces the value on top by its entry under the key; false (value left
// alone) for a value that is read neither raw nor through the engine.
bool Step(lua_State* L, const LuaPathKey& key) {
    if (lua_type(L, -1) == LUA_TTABLE) {
        PushKey(L, key);
        lua_rawget(L, -2);
    } else if (IsEngineUserdata(L, -1)) {
        PushKey(L, key);
        lua_gettable(L, -2);
    } else {
        return false;
    }
    // The container lies just under its entry. Removing it leaves one value after each step, so a
    // long path needs no more stack than a short one.
    lua_remove(L, -2);
    return true;
}

void AddStringKeys(lua_State* L, int index, std::vector<LAutocompleteItem>& out) {
    // Made absolute because the pushes below would shift a relative index such as -1.
    index = lua_absindex(L, index);
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // Keys of other types are passed over before lua_tostring, which would turn a numeric key
        // into a string in place and confuse lua_next.
        if (lua_type(L, -2) == LUA_TSTRING) out.push_back({lua_tostring(L, -2), "global", 0, {}});
        lua_pop(L, 1);
    }
}

void AddTableObjects(TTessarline* root, int32_t tableIndex, std::vector<LAutocompleteItem>& out) {
    TTable* table = root != nullptr && tableIndex >= 0 && tableIndex < TTessarline::kTableCount
                        ? root->GetTable(tableIndex)
                        : nullptr;
    if (table == nullptr) return;
    for (int32_t i = 0; i < table->GetObjectCount(); ++i) {
        TTessarlineObject* object = nullptr;
        if (table->GetObjectAt(i, object) && object != nullptr)
            out.push_back({object->GetName().c_str(), "field", 0, {}});
    }
}

void AddListEntries(lua_State* L, int index, TTessarline* root, std::vector<LAutocompleteItem>& out) {
    index = lua_absindex(L, index);
    if (lua_type(L, index) != LUA_TTABLE) return;
    lua_pushliteral(L, "tableId");
    lua_rawget(L, index);
    // A tableId of -2 counts as no table: the list's own array entries are read instead, as when
    // tableId is not a number.
    const bool hasTable = lua_type(L, -1) == LUA_TNUMBER && lua_tointeger(L, -1) != -2;
    const lua_Integer tableIndex = lua_tointeger(L, -1);
    lua_pop(L, 1);
    if (hasTable) {
        AddTableObjects(root, int32_t(tableIndex), out);
        return;
    }
    const lua_Unsigned n = lua_rawlen(L, index);
    for (lua_Unsigned i = 1; i <= n; ++i) {
        lua_rawgeti(L, index, lua_Integer(i));
        if (TTessarlineObject** object = TestObjectArg(L, -1); object != nullptr && *object != nullptr)
            out.push_back({(*object)->GetName().c_str(), "field", 0, {}});
        lua_pop(L, 1);
    }
}

void AddObjectFields(lua_State* L, int index, TTessarline* root, std::vector<LAutocompleteItem>& out) {
    // These keys need no live object, so they are offered even when the object pointer or its
    // schema is null.
    for (const char* name : {"id", "empty", "tableId", "name", "order", "parent", "parentField"})
        out.push_back({name, "field", 0, {}});
    TTessarlineObject** block = TestObjectArg(L, index);
    TTessarlineObject* object = block != nullptr ? *block : nullptr;
    const TTypeGroup* schema = object != nullptr ? object->GetSchema() : nullptr;
    if (schema == nullptr || root == nullptr) return;
    const int32_t tableIndex = object->GetTableIndex();
    const std::string plural = root->GetPluralName(tableIndex, false);
    for (const TFieldDef& field : schema->GetFields()) {
        const char* name = GetXmlName(field.GetFieldId());
        if (name == nullptr || *name == '\0') continue;
        const size_t length = std::strlen(name);
        out.push_back({std::string(name + LuaFieldPrefixLength(tableIndex, plural, length)), "field", 0, {}});
    }
}

} // namespace

// With the plural name "units" the default cut is 5 + 1 - 2 = 4, so a field "unitName" is offered
// as "Name". The size test keeps an empty plural name from wrapping below zero, and the final
// minimum keeps the caller's pointer within the field name.
size_t LuaFieldPrefixLength(int32_t tableIndex, const std::string& pluralName, size_t fieldNameLength) {
    size_t cut = 0;
    switch (tableIndex) {
    case -1:
    case 24:
        cut = 4;
        break;
    case 25:
        cut = 6;
        break;
    case 26:
        cut = 9;
        break;
    default:
        // The table's name with its "e" in front, less two.
        cut = pluralName.size() + 1 >= 2 ? pluralName.size() + 1 - 2 : 0;
        break;
    }
    return std::min(cut, fieldNameLength);
}

bool LuaGlobalIsSet(lua_State* L, const std::string& name) {
    bool set = false;
    // When the state is null or the lookup fails, the result keeps its starting value, false.
    Protected(L, [&](lua_State* s) {
        PushGlobals(s);
        lua_pushlstring(s, name.data(), name.size());
        set = lua_rawget(s, -2) != LUA_TNIL;
    });
    return set;
}

std::vector<std::string> LuaGlobalNames(lua_State* L) {
    std::vector<LAutocompleteItem> items;
    Protected(L, [&](lua_State* s) {
        PushGlobals(s);
        AddStringKeys(s, -1, items);
    });
    std::vector<std::string> names;
    names.reserve(items.size());
    for (LAutocompleteItem& item : items)
        names.push_back(std::move(item.name));
    return names;
}

void LuaPathCandidates(lua_State* L, TTessarline* root, const std::vector<LuaPathKey>& path,
                       std::vector<LAutocompleteItem>& out) {
    if (path.empty()) return;
    std::vector<LAutocompleteItem> found;
    const bool ok = Protected(L, [&](lua_State* s) {
        PushGlobals(s);
        // A key that leads to nil or to a value Step cannot index ends the walk without an error,
        // so nothing is found.
        for (const LuaPathKey& key : path)
            if (!Step(s, key) || lua_isnil(s, -1)) return;
        const int type = lua_type(s, -1);
        if (type != LUA_TTABLE && type != LUA_TUSERDATA) return;
        if (type == LUA_TTABLE) AddStringKeys(s, -1, found);
        const std::string kind = MetatableName(s, -1);
        if (kind == kTableMetatable) AddListEntries(s, -1, root, found);
        if (kind == kObjectMetatable) AddObjectFields(s, -1, root, found);
    });
    // The items are gathered apart and appended only after a complete run, so a lookup stopped
    // half way leaves out as it was.
    if (ok) out.insert(out.end(), found.begin(), found.end());
}
