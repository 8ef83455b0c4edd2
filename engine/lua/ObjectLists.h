// What the object userdata keeps between calls or changes in the set of
// objects: the cached link-list tables of getLinks (per object and field,
// with an index by object name, dropped whenever the store says the field
// changed), the objects scripts create, duplicate and remove (temporary
// objects), and the store's calls back when objects go away.
#pragma once

#include <cstdint>

struct lua_State;
struct TObjectId;
class TTesObjRef;
class TUtf8String;

// The store's hooks. An object removed or destroyed: its userdata reference
// is released and its cached lists forgotten; the empty record (-1, -1) (the
// root's empty object going away) forgets every list. Nothing without a state.
void ReleaseObjectScriptRef(const TObjectId& id, int32_t scriptRef);
// A link field changed: its cached list is forgotten; field -1 forgets the
// object's lists, the empty record every list.
void DropLuaObjectRefs(const TObjectId& id, int32_t fieldId);
// Forgets every cached list without touching the state (which is closing).
void ForgetObjectScriptRefs();

// Records a cached list table under its object and field.
void RememberLinkListRef(const TObjectId& id, int32_t fieldId, int32_t reference);
// Pushes the entry of the list at the index named name when the list is a
// cached one with a name index that holds the name; false (nothing pushed)
// otherwise.
bool PushLinkListEntryByName(lua_State* state, int index, const char* name);

// Removes every object the object owns, depth first, then the object.
void RemoveTemporaryTree(const TTesObjRef& object);
// Copies the object and everything it owns (links among the copies point at
// the copies), every copy temporary, and pushes the copy.
void DuplicateObjectTree(lua_State* state, const TTesObjRef& object, const TUtf8String& name,
                         const TTesObjRef& parent, int32_t parentField);
