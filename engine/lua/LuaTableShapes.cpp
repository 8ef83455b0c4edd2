/*
 * Converts between Lua tables and the engine's points, rectangles, sprites, text records and lists
 * of them. The readers turn the given index into an absolute one, since they push values while
 * they work, and pop whatever they pushed before returning. They give false when a required field
 * or an element does not fit, and what was stored until then stays in the output. The pushers
 * leave one new table on top of the stack. The list functions add only the loop and hand most
 * compound elements to the single-record functions, so a change to a record's fields reaches its
 * list as well.
 */
#include "lua/LuaTableShapes.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "lua/LuaApi.h"

namespace {

// Pushes t[key] of the table at index (an absolute index, taken before the push).
int GetField(lua_State* L, int index, const char* key) {
    // lua_gettable honours __index, so a field inherited through a metatable counts as present.
    // The value stays on top for the caller to pop, nil included.
    lua_pushstring(L, key);
    return lua_gettable(L, index);
}

// Reads t[key] as a truncated number; false (nothing stored) when it is nil.
bool ReadNumberField(lua_State* L, int index, const char* key, int32_t& out) {
    bool present = GetField(L, index, key) != LUA_TNIL;
    // Only nil counts as missing. A value that cannot be converted stores 0, and a numeric string
    // is converted: "12.9" gives 12.
    if (present) out = TruncateToInt32(lua_tonumberx(L, -1, nullptr));
    lua_pop(L, 1);
    return present;
}

// Reads t[key] as text; false when it is nil. A value that is neither a
// string nor a number gives the empty text.
bool ReadTextField(lua_State* L, int index, const char* key, TUtf8String& out) {
    bool present = GetField(L, index, key) != LUA_TNIL;
    if (present) {
        size_t length = 0;
        // The type is checked first because lua_tolstring gives null for other types, which strlen
        // could not take. It turns a number into a string in place, but only in the stack's copy:
        // the table keeps its number. The text ends at the first zero byte.
        const char* text = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER
                               ? lua_tolstring(L, -1, &length)
                               : "";
        out = TUtf8String::FromRange(text, text + std::strlen(text));
    }
    lua_pop(L, 1);
    return present;
}

// The number at t[key] truncated, or fallback when it is no number.
int32_t OptionalNumberField(lua_State* L, int index, const char* key, int32_t fallback) {
    GetField(L, index, key);
    // Stricter than ReadNumberField: a numeric string such as "5" is no number here and gives the
    // fallback.
    int32_t value = lua_type(L, -1) == LUA_TNUMBER ? TruncateToInt32(lua_tonumber(L, -1)) : fallback;
    lua_pop(L, 1);
    return value;
}

// Calls read(element index) for t[1], t[2], ... up to the first nil; false
// when read refuses one. Every element is popped after reading.
template <class Read> bool ReadList(lua_State* L, int index, Read read) {
    // Each element is pushed above the list, which would shift a relative index: -1 would mean the
    // element from the second step on.
    index = lua_absindex(L, index);
    for (lua_Integer i = 1;; ++i) {
        if (lua_geti(L, index, i) == LUA_TNIL) {
            lua_pop(L, 1);
            return true;
        }
        // The reader gets the element's absolute index and must leave the stack balanced, because
        // the pop below takes whatever is on top. A list {1, nil, 3} ends after its first element
        // and still counts as read.
        bool ok = read(lua_gettop(L));
        lua_pop(L, 1);
        if (!ok) return false;
    }
}

// The push callback must leave exactly one value above the table, which lua_seti then takes off.
// An empty list gives an empty table, not nil. The caller provides the stack room: a sprite list
// holds up to four values at once, the list, the sprite, its position and a coordinate.
template <class List, class Push> void PushList(lua_State* L, const List& list, Push push) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    lua_Integer i = 1;
    for (const auto& element : list) {
        push(element);
        lua_seti(L, -2, i++);
    }
}

void SetIntegerField(lua_State* L, const char* key, lua_Integer value) {
    lua_pushinteger(L, value);
    lua_setfield(L, -2, key);
}

void SetTextField(lua_State* L, const char* key, const TUtf8String& text) {
    lua_pushstring(L, text.c_str());
    lua_setfield(L, -2, key);
}

} // namespace

// Rounds toward zero and clamps: -2.9 gives -2, 3e9 gives 2147483647 and NaN gives 0. The limits
// are tested before the cast because converting a double outside the range of int32_t is undefined
// in C++.
int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    double truncated = std::trunc(value);
    if (truncated <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (truncated >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(truncated);
}

// The fields are read in order and the first missing one ends the reading: {x = 3.7} stores 3 in
// out.x, leaves out.y alone and gives false.
bool ReadLuaPointTable(lua_State* L, wxPoint& out, int index) {
    index = lua_absindex(L, index);
    return ReadNumberField(L, index, "x", out.x) && ReadNumberField(L, index, "y", out.y);
}

bool ReadLuaRectTable(lua_State* L, TRect& out, int index) {
    index = lua_absindex(L, index);
    return ReadNumberField(L, index, "x", out.x) && ReadNumberField(L, index, "y", out.y) &&
           ReadNumberField(L, index, "width", out.width) && ReadNumberField(L, index, "height", out.height);
}

bool ReadLuaTable(lua_State* L, TSprite& out, int index) {
    index = lua_absindex(L, index);
    TUtf8String path;
    // The path is the one required field. It is read into a local first, so a table without it
    // leaves out untouched.
    if (!ReadTextField(L, index, "path", path)) return false;
    out.path = path;
    wxPoint position;
    // The position is optional, and the point reader's result is ignored on purpose of that: a
    // coordinate that is missing keeps the value a new wxPoint has. The single pop below fits
    // every case, as GetField pushes a value even when it is nil.
    if (GetField(L, index, "position") == LUA_TTABLE) ReadLuaPointTable(L, position, lua_gettop(L));
    lua_pop(L, 1);
    out.position = position;
    out.pause = OptionalNumberField(L, index, "pause", -1);
    return true;
}

bool ReadLuaTextRecord(lua_State* L, TTextRecord& out, int index) {
    index = lua_absindex(L, index);
    // Both texts are required. They go straight into out, so a record without "text" has already
    // replaced out.sound when this gives false.
    if (!ReadTextField(L, index, "sound", out.sound)) return false;
    if (!ReadTextField(L, index, "text", out.text)) return false;
    out.language = OptionalNumberField(L, index, "language", -1);
    return true;
}

// Elements are appended to what out already holds, as in the other list readers. Only true
// booleans pass: {true, 0} appends true and then gives false.
bool ReadLuaBoolList(lua_State* L, TBoolList& out, int index) {
    return ReadList(L, index, [&](int at) {
        if (!lua_isboolean(L, at)) return false;
        out.push_back(lua_toboolean(L, at) != 0);
        return true;
    });
}

bool ReadLuaIntList(lua_State* L, TIntList& out, int index) {
    return ReadList(L, index, [&](int at) {
        // The type test keeps out numeric strings, which lua_tonumber would otherwise convert.
        if (lua_type(L, at) != LUA_TNUMBER) return false;
        out.push_back(TruncateToInt32(lua_tonumber(L, at)));
        return true;
    });
}

// Raw reads: the float list ignores metamethods, unlike the other lists.
bool ReadLuaFloatList(lua_State* L, TFloatList& out, int index) {
    index = lua_absindex(L, index);
    lua_Integer length = luaL_len(L, index);
    // The length only serves to reserve room, and the loop below finds the real end itself.
    // Lengths of 2^24 (16777216) and above are not reserved, so a huge reported length cannot
    // force a huge allocation.
    if (length > 0 && length < (lua_Integer(1) << 24)) out.reserve(out.size() + static_cast<size_t>(length));
    for (lua_Integer i = 1;; ++i) {
        int type = lua_rawgeti(L, index, i);
        if (type != LUA_TNUMBER) {
            lua_pop(L, 1);
            // Nil is the regular end of the list, any other type a refusal. The type was kept from
            // the read, since the value is already popped.
            return type == LUA_TNIL;
        }
        out.push_back(static_cast<float>(lua_tonumber(L, -1)));
        lua_pop(L, 1);
    }
}

bool ReadLuaPointList(lua_State* L, TPointList& out, int index) {
    return ReadList(L, index, [&](int at) {
        wxPoint point;
        if (!ReadLuaPointTable(L, point, at)) return false;
        out.push_back(point);
        return true;
    });
}

bool ReadLuaRectList(lua_State* L, TRectList& out, int index) {
    return ReadList(L, index, [&](int at) {
        TRect rect;
        if (!ReadLuaRectTable(L, rect, at)) return false;
        out.push_back(rect);
        return true;
    });
}

bool ReadLuaStringList(lua_State* L, TStringList& out, int index) {
    return ReadList(L, index, [&](int at) {
        // A number is refused here, although ReadTextField accepts one as text.
        if (lua_type(L, at) != LUA_TSTRING) return false;
        out.push_back(TUtf8String::FromCStr(lua_tostring(L, at)));
        return true;
    });
}

bool ReadLuaSpriteList(lua_State* L, TSpriteList& out, int index) {
    return ReadList(L, index, [&](int at) {
        TSprite sprite;
        // The table test comes first because indexing a number would raise a Lua error instead of
        // giving false.
        if (!lua_istable(L, at) || !ReadLuaTable(L, sprite, at)) return false;
        out.push_back(sprite);
        return true;
    });
}

bool ReadLuaTextRecordList(lua_State* L, TRecordList& out, int index) {
    return ReadList(L, index, [&](int at) {
        TTextRecord record;
        if (!ReadLuaTextRecord(L, record, at)) return false;
        out.push_back(record);
        return true;
    });
}

void PushLuaPointTable(lua_State* L, const wxPoint& point) {
    lua_createtable(L, 0, 2);
    SetIntegerField(L, "x", point.x);
    SetIntegerField(L, "y", point.y);
}

void PushLuaRectTable(lua_State* L, const TRect& rect) {
    lua_createtable(L, 0, 4);
    SetIntegerField(L, "x", rect.x);
    SetIntegerField(L, "y", rect.y);
    SetIntegerField(L, "width", rect.width);
    SetIntegerField(L, "height", rect.height);
}

void PushLuaTable(lua_State* L, const TSprite& sprite) {
    lua_createtable(L, 0, 3);
    // Works on a copy, so the sprite keeps its own separators while scripts see "a/b.png" for
    // "a\b.png". ReadLuaTable does not turn them back.
    std::string path = sprite.path.c_str();
    for (char& c : path)
        if (c == '\\') c = '/';
    lua_pushstring(L, path.c_str());
    lua_setfield(L, -2, "path");
    PushLuaPointTable(L, sprite.position);
    lua_setfield(L, -2, "position");
    SetIntegerField(L, "pause", sprite.pause);
}

// Writes the same three keys ReadLuaTextRecord reads, with language always present, even when it
// is the -1 that stands for a missing one.
void PushLuaTextRecord(lua_State* L, const TTextRecord& record) {
    lua_createtable(L, 0, 3);
    SetTextField(L, "text", record.text);
    SetTextField(L, "sound", record.sound);
    SetIntegerField(L, "language", record.language);
}

void PushLuaBoolList(lua_State* L, const TBoolList& list) {
    PushList(L, list, [&](bool value) { lua_pushboolean(L, value); });
}

void PushLuaIntList(lua_State* L, const TIntList& list) {
    PushList(L, list, [&](int32_t value) { lua_pushinteger(L, value); });
}

void PushLuaFloatList(lua_State* L, const TFloatList& list) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    lua_Integer i = 1;
    for (float value : list) {
        // The float widens to Lua's double, so 0.1f shows up in scripts as about 0.100000001, and
        // ReadLuaFloatList narrows it back to the same float.
        lua_pushnumber(L, value);
        lua_rawseti(L, -2, i++);
    }
}

void PushLuaPointList(lua_State* L, const TPointList& list) {
    PushList(L, list, [&](const wxPoint& point) { PushLuaPointTable(L, point); });
}

void PushLuaRectList(lua_State* L, const TRectList& list) {
    PushList(L, list, [&](const TRect& rect) { PushLuaRectTable(L, rect); });
}

void PushLuaStringList(lua_State* L, const TStringList& list) {
    PushList(L, list, [&](const TUtf8String& text) { lua_pushstring(L, text.c_str()); });
}

void PushLuaSpriteList(lua_State* L, const TSpriteList& list) {
    PushList(L, list, [&](const TSprite& sprite) { PushLuaTable(L, sprite); });
}

void PushLuaTextRecordList(lua_State* L, const TRecordList& list) {
    PushList(L, list, [&](const TTextRecord& record) { PushLuaTextRecord(L, record); });
}
