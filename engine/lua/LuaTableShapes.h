// The Lua table shapes of engine values that have no Lua type of their own:
// {x, y} points, {x, y, width, height} rectangles, {path, position, pause}
// sprites, {text, sound, language} text records and arrays of these and of
// plain values. One reader (table at a stack index into the value) and one
// pusher (a new table on top) per shape. Readers leave the stack as found and
// report failure only by their result; a failed read may leave the fields it
// had read written. Errors Lua raises itself (indexing a number) propagate.
#pragma once

#include "data/store/FieldValue.h"

struct lua_State;

bool ReadLuaPointTable(lua_State* state, wxPoint& out, int index);
bool ReadLuaRectTable(lua_State* state, TRect& out, int index);
bool ReadLuaTable(lua_State* state, TSprite& out, int index);
bool ReadLuaTextRecord(lua_State* state, TTextRecord& out, int index);

// Lists append the elements up to the first nil; false at the first element
// of the wrong kind (those before it stay appended).
bool ReadLuaBoolList(lua_State* state, TBoolList& out, int index);
bool ReadLuaIntList(lua_State* state, TIntList& out, int index);
bool ReadLuaFloatList(lua_State* state, TFloatList& out, int index);
bool ReadLuaPointList(lua_State* state, TPointList& out, int index);
bool ReadLuaRectList(lua_State* state, TRectList& out, int index);
bool ReadLuaStringList(lua_State* state, TStringList& out, int index);
bool ReadLuaSpriteList(lua_State* state, TSpriteList& out, int index);
bool ReadLuaTextRecordList(lua_State* state, TRecordList& out, int index);

void PushLuaPointTable(lua_State* state, const wxPoint& point);
void PushLuaRectTable(lua_State* state, const TRect& rect);
void PushLuaTable(lua_State* state, const TSprite& sprite);
void PushLuaTextRecord(lua_State* state, const TTextRecord& record);
void PushLuaBoolList(lua_State* state, const TBoolList& list);
void PushLuaIntList(lua_State* state, const TIntList& list);
void PushLuaFloatList(lua_State* state, const TFloatList& list);
void PushLuaPointList(lua_State* state, const TPointList& list);
void PushLuaRectList(lua_State* state, const TRectList& list);
void PushLuaStringList(lua_State* state, const TStringList& list);
void PushLuaSpriteList(lua_State* state, const TSpriteList& list);
void PushLuaTextRecordList(lua_State* state, const TRecordList& list);

// A Lua number truncated toward zero into 32 bits (saturating outside that
// range, 0 for NaN), as every reader stores numbers.
int32_t TruncateToInt32(double value);
