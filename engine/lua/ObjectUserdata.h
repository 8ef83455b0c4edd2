// Data objects in Lua: one userdata per object ("Tessarline.TTessarlineObject"),
// cached in the registry through the object's script reference, so the same
// object is always the same Lua value. Scripts read and write fields by name
// (obj.SceneName, obj.VSceneName) or through typed methods (obj:getInt(id)).
#pragma once

#include <cstddef>
#include <cstdint>

#include "lua/EngineUserdata.h"

struct lua_State;
class TTesObjRef;
class TTessarlineObject;

inline constexpr const char* kObjectMetatable = "Tessarline.TTessarlineObject";
inline constexpr TUserdataType kObjectUserdata{kObjectMetatable};

// The metatable, the method table and the table userdata; once per state.
void RegisterObjectType(lua_State* state);
// A method that a layer above the binding gives every object (the game's
// tween method "to"); after RegisterObjectType, before scripts run.
void AddObjectMethod(const char* name, int (*method)(lua_State*));
// Pushes the object's userdata, made on first use. Null, and an object that
// has been removed, push the root's empty object.
void PushObject(lua_State* state, TTessarlineObject* object);
void LuaPushObject(lua_State* state, const TTesObjRef& object);
// The object pointer of the userdata at the index (Lua's standard argument
// error for any other value); null for an object-less userdata.
TTessarlineObject** CheckObjectArg(lua_State* state, int index);
// The same, or null (no error) for any other value.
TTessarlineObject** TestObjectArg(lua_State* state, int index);
// The same check, then the object into out; true.
bool ToObjectRef(lua_State* state, int index, TTesObjRef& out);
// The boolean at the index, or fallback for any other value.
bool OptBoolean(lua_State* state, int index, bool fallback);
// The raw userdata block at the index, unchecked.
void* ToUserdata(lua_State* state, int index);
// The field id a script's name gives on the object's table, or -1.
int32_t LookupFieldId(TTessarlineObject* object, const char* name, size_t length);
// Logs every stack slot at info level (a diagnostic for binding work).
void DumpLuaStack(lua_State* state);
