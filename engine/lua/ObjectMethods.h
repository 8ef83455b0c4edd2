// What the object userdata's sources share (private to the binding): the
// argument helpers of its methods, the field reader and writer behind both
// the methods and obj.Field, and the methods that live in other files.
#pragma once

#include <cstdint>

#include "data/store/TTesObjRef.h"

struct lua_State;
struct luaL_Reg;

// Checks the object argument at index 1, removes it and holds the object
// while the method runs (the userdata may be collectable once removed).
TTesObjRef TakeObjectArg(lua_State* state);
// The field id argument at the index: true when it is a number.
bool FieldIdArg(lua_State* state, int index, int32_t& fieldId);
// An empty object, or an object-less userdata.
bool IsEmptyObject(const TTessarlineObject* object);

// Pushes the field's value as its type's getter gives it; false (nothing
// pushed) for a type without a Lua form.
bool PushFieldValue(lua_State* state, const TTesObjRef& object, int32_t fieldId);
// Stores the Lua value at the index in the field (setValue's rules); raises
// the setValue failure for a value the field cannot take.
void SetFieldFromLua(lua_State* state, TTesObjRef object, int32_t fieldId, int valueIndex);
// The unknown-field report of reads and writes: logged and reported as a
// script error, never raised.
void ReportUnknownField(lua_State* state, const TTessarlineObject* object, const char* key);

// The method table, in registration order.
extern const luaL_Reg LuaObjectMethods[];
extern const int kObjectMethodCount;

// The cached list table of a link-list field (built on first use).
void PushLinkListTable(lua_State* state, const TTesObjRef& object, int32_t fieldId);

// Methods of other files.
int ObjectSetValue(lua_State* state);
int ObjectInfo(lua_State* state);
int ObjectCreate(lua_State* state);
int ObjectDuplicate(lua_State* state);
int ObjectRemove(lua_State* state);
int ObjectTraceback(lua_State* state);
