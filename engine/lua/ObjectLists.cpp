/*
 * Gives scripts one shared Lua table per link list, and creates, copies and removes objects for
 * them. PushLinkListTable looks in the cache first; on a miss it builds the table, pins it in the
 * registry, records the reference and indexes the names that PushLinkListEntryByName searches. The
 * store's hooks drop these tables again. The two static maps and the registry have to change
 * together, since the name index is keyed by table address. Created and copied objects are marked,
 * and ObjectRemove refuses an object without that mark.
 */
#include "lua/ObjectLists.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/store/TTessarline.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ObjectMethods.h"
#include "lua/ObjectUserdata.h"
#include "lua/ScriptValueLua.h"

namespace {

// reference is a registry reference from luaL_ref; the functions below treat 0 as no reference.
struct TCachedList {
    int32_t fieldId;
    int32_t reference;
};

// Object id key -> the cached list tables of its fields.
using ListCache = std::unordered_map<int64_t, std::vector<TCachedList>>;
// A cached list table (by its address, stable while the registry holds it)
// -> object name -> 1-based position of the first object of that name.
using NameIndex = std::unordered_map<const void*, std::unordered_map<std::string, lua_Integer>>;

// A static inside the function is built on the first call, so it doesn't depend on the order in
// which globals are initialised.
ListCache& LinkListCache() {
    static ListCache cache;
    return cache;
}

NameIndex& LinkListNameIndex() {
    static NameIndex index;
    return index;
}

void ForgetList(lua_State* L, int32_t reference) {
    if (reference == 0) return;
    // The table is fetched to learn its address, and this must happen before the unref. Once
    // released, the table can be collected and its address reused, and a new table would then
    // inherit the old names.
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    LinkListNameIndex().erase(lua_topointer(L, -1));
    lua_pop(L, 1);
    luaL_unref(L, LUA_REGISTRYINDEX, reference);
}

void ForgetAllLists(lua_State* L) {
    // ForgetList leaves this map alone, so the loop stays valid; the map is cleared only
    // afterwards.
    for (auto& entry : LinkListCache())
        for (const TCachedList& list : entry.second)
            ForgetList(L, list.reference);
    LinkListCache().clear();
    LinkListNameIndex().clear();
}

// Field -1: every list of the object.
void ForgetListsOf(lua_State* L, const TObjectId& id, int32_t fieldId) {
    auto found = LinkListCache().find(id.ToKey());
    if (found == LinkListCache().end()) return;
    std::vector<TCachedList>& lists = found->second;
    // With lists for fields 5 and 9, forgetting 9 keeps 5 and the object's entry, while -1 drops
    // both and then the entry itself. erase returns the next element, so the iterator advances
    // only when an element is kept.
    for (auto it = lists.begin(); it != lists.end();) {
        if (fieldId != -1 && it->fieldId != fieldId) {
            ++it;
            continue;
        }
        ForgetList(L, it->reference);
        it = lists.erase(it);
    }
    if (lists.empty()) LinkListCache().erase(found);
}

// Returns 0 when nothing is cached, which PushLinkListTable tests as false.
int32_t CachedListOf(const TObjectId& id, int32_t fieldId) {
    auto found = LinkListCache().find(id.ToKey());
    if (found == LinkListCache().end()) return 0;
    for (const TCachedList& list : found->second)
        if (list.fieldId == fieldId && list.reference != 0) return list.reference;
    return 0;
}

// The name index of the list on top of the stack; the first position of a
// name wins.
void IndexNames(lua_State* L) {
    std::unordered_map<std::string, lua_Integer>& names = LinkListNameIndex()[lua_topointer(L, -1)];
    names.clear();
    names.reserve(128);
    // Walking backwards lets the lowest position be written last. For the names A, B, A the index
    // gets A=3, B=2 and finally A=1.
    for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i >= 1; --i) {
        lua_rawgeti(L, -1, i);
        // Entries that aren't objects, or whose userdata has no object, get no name.
        if (auto** block = TestObjectArg(L, -1))
            if (*block) names[(*block)->GetName().c_str()] = i;
        lua_pop(L, 1);
    }
}

void CollectLinkedObjects(const TTesObjRef& object, int32_t fieldId, TObjectVector& out) {
    if (object.GetFieldType(fieldId) == kTypeLink) {
        // A single link always makes a list of one entry; the handle isn't tested for being empty.
        out.push_back(object.GetLink(fieldId));
        return;
    }
    object.GetLinks(fieldId, 0, out);
}

// Every object the object owns, breadth first, through all levels.
TObjectVector CollectOwnedTree(const TTesObjRef& object) {
    TObjectVector owned;
    object.GetOwnedObjects(owned);
    // The vector grows while it is walked, so the size is read anew each time. If the object owns
    // B and C, and B owns D, the result is B, C, D.
    for (size_t i = 0; i < owned.size(); ++i) {
        // A copy, not a reference: appending may reallocate the vector and leave a reference
        // dangling.
        TTesObjRef next = owned[i];
        next.GetOwnedObjects(owned);
    }
    return owned;
}

void RemoveOne(const TTesObjRef& object) {
    // Remove uses up one reference: this call's own.
    if (TTessarlineObject* raw = object.GetAddRef()) raw->Remove(true, true);
}

void RemoveObjectTree(const TTesObjRef& object) {
    // The handles are collected before the first removal, so the loop doesn't depend on ownership
    // lists that change meanwhile.
    TObjectVector owned;
    object.GetOwnedObjects(owned);
    for (const TTesObjRef& child : owned)
        RemoveObjectTree(child);
    RemoveOne(object);
}

// Moves object one place at a time in front of before, then tells the
// parent its list changed.
void PlaceBefore(const TTesObjRef& object, lua_State* L, int beforeIndex) {
    auto** block = TestObjectArg(L, beforeIndex);
    TTesObjRef before(block ? *block : nullptr);
    TTessarline* root = object.GetRoot();
    if (before.IsEmpty() || !root) return;
    // Both positions are read again each turn because a move may change them. The loop ends when
    // the object no longer sorts behind, or when MoveObject refuses. An object already in front
    // stays where it is.
    while (object.GetSortIndex() > before.GetSortIndex() && root->MoveObject(object, TTessarline::kMoveUp)) {
    }
    object.GetParent().NotifyChanged(object.GetParentField());
}

} // namespace

void ReleaseObjectScriptRef(const TObjectId& id, int32_t scriptRef) {
    lua_State* L = EngineLuaState();
    if (!L) return;
    // This gives up only the registry's hold; a userdata still reachable from a script lives on.
    if (scriptRef != 0) luaL_unref(L, LUA_REGISTRYINDEX, scriptRef);
    if (id.IsEmpty())
        ForgetAllLists(L);
    else
        ForgetListsOf(L, id, -1);
}

void DropLuaObjectRefs(const TObjectId& id, int32_t fieldId) {
    lua_State* L = EngineLuaState();
    if (!L) return;
    if (id.IsEmpty())
        ForgetAllLists(L);
    else
        ForgetListsOf(L, id, fieldId);
}

void ForgetObjectScriptRefs() {
    LinkListCache().clear();
    LinkListNameIndex().clear();
}

// Doesn't look for an existing entry. Call it only after CachedListOf found none, or lookups will
// keep returning the older table.
void RememberLinkListRef(const TObjectId& id, int32_t fieldId, int32_t reference) {
    LinkListCache()[id.ToKey()].push_back(TCachedList{fieldId, reference});
}

bool PushLinkListEntryByName(lua_State* L, int index, const char* name) {
    auto list = LinkListNameIndex().find(lua_topointer(L, index));
    if (list == LinkListNameIndex().end()) return false;
    auto entry = list->second.find(name);
    if (entry == list->second.end()) return false;
    // The index stores a position, so the entry is read from the table itself.
    lua_rawgeti(L, index, entry->second);
    return true;
}

void PushLinkListTable(lua_State* L, const TTesObjRef& object, int32_t fieldId) {
    TObjectVector linked;
    // An object-less request gets a fresh empty table that isn't cached, as there is no real id to
    // file it under.
    if (object.IsEmpty()) {
        PushObjectListTable(L, linked);
        return;
    }
    if (int32_t cached = CachedListOf(object.GetRef(), fieldId)) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, cached);
        return;
    }
    CollectLinkedObjects(object, fieldId, linked);
    PushObjectListTable(L, linked);
    // luaL_ref pops the table, so it is pushed again for the caller and for IndexNames, which
    // reads the top of the stack. Later calls return this same table until the field's list is
    // forgotten.
    int32_t reference = luaL_ref(L, LUA_REGISTRYINDEX);
    RememberLinkListRef(object.GetRef(), fieldId, reference);
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    IndexNames(L);
}

void RemoveTemporaryTree(const TTesObjRef& object) {
    RemoveObjectTree(object);
}

void DuplicateObjectTree(lua_State* L, const TTesObjRef& object, const TUtf8String& name,
                         const TTesObjRef& parent, int32_t parentField) {
    TTessarline* root = object.GetRoot();
    if (!root || object.IsEmpty()) {
        PushObject(L, nullptr);
        return;
    }
    // Collected before the first copy exists, so a copy placed under its own source isn't copied
    // in turn.
    TObjectVector owned = CollectOwnedTree(object);
    root->RefreshTables();
    // An empty parent or field -1 means the source's own.
    TTesObjRef newParent = parent.IsEmpty() ? object.GetParent() : parent;
    int32_t field = parentField == -1 ? object.GetParentField() : parentField;
    TTesObjRef copy = root->DuplicateObject(object, newParent.GetRef(), field);
    copy.SetMarked(true);
    // Children without a copy of their owner would belong to nothing.
    if (!copy.IsEmpty())
        for (const TTesObjRef& child : owned)
            root->DuplicateObject(child, TObjectId(), -1).SetMarked(true);
    // Has to follow the last copy, since a link can be redirected only to a copy that already
    // exists.
    root->RemapDuplicatedLinks(false);
    if (!copy.IsEmpty()) copy.SetName(name);
    LuaPushObject(L, copy);
}

int ObjectCreate(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    lua_Integer fieldId = luaL_checkinteger(L, 1);
    const char* name = luaL_checkstring(L, 2);
    // The field's definition names the table of the new object; without a usable one the call
    // raises an error.
    const TFieldDef* def = self.Get() && self->GetSchema()
                               ? self->GetSchema()->HasField(static_cast<int32_t>(fieldId))
                               : nullptr;
    if (!def || def->GetIndex() == -2 || !self.GetRoot()) {
        lua_pushfstring(L, "don't know which table the field %d has", static_cast<int>(fieldId));
        return lua_error(L);
    }
    TTesObjRef created = self.GetRoot()->CreateObject(def->GetIndex(), self, def->GetFieldId(), true);
    if (!created.IsEmpty()) {
        created.SetName(TUtf8String::FromCStr(name));
        created.SetMarked(true);
        PlaceBefore(created, L, 3);
    }
    LuaPushObject(L, created);
    return 1;
}

int ObjectDuplicate(lua_State* L) {
    // The object stays at index 1 here, so the name is at 2, the parent at 3, the parent field at
    // 4 and the object to place the copy before at 5.
    TTesObjRef self(*CheckObjectArg(L, 1));
    const char* name = luaL_checkstring(L, 2);
    // It owns the whole game: a copy would copy everything, and a game has
    // one game object.
    if (!self.IsEmpty() && self->GetTableIndex() == -1) {
        lua_pushliteral(L, "can't duplicate the game object: a game has only one");
        return lua_error(L);
    }
    TTesObjRef parent;
    if (auto** block = TestObjectArg(L, 3))
        parent.Assign(*block);
    int32_t parentField = static_cast<int32_t>(luaL_optinteger(L, 4, -1));
    DuplicateObjectTree(L, self, TUtf8String::FromCStr(name), parent, parentField);
    // DuplicateObjectTree left the copy on top of the stack. It is read there and stays there as
    // the result.
    TTesObjRef copy(*CheckObjectArg(L, -1));
    if (!copy.IsEmpty()) {
        copy.SetMarked(true);
        PlaceBefore(copy, L, 5);
    }
    return 1;
}

int ObjectRemove(lua_State* L) {
    TTesObjRef self = TakeObjectArg(L);
    // The null test must come first, as the mark is read through the object.
    if (self.IsNull() || !self->IsMarked()) {
        lua_pushliteral(L, "can't remove an object which is not temporary");
        return lua_error(L);
    }
    RemoveTemporaryTree(self);
    return 0;
}
