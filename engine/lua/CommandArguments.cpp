/*
 * Turns the Lua stack of a command call into typed values, checked against the command's syntax.
 * ParseCommandArguments walks the positions and hands each one to ReadLuaArgument, which picks a
 * reader by Lua type and then by the wanted type. A table with a flags field ends the walk and
 * goes to ParseFlags, which reads each flag with the same ReadLuaArgument. Failures are logged and
 * reported as false, and the record may then be partly filled. The helpers leave the stack as they
 * found it, except PushFlagField when it succeeds.
 */
#include "lua/CommandArguments.h"

#include <string_view>

#include "lua/CommandArgType.h"
#include "lua/LuaApi.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectReferences.h"
#include "lua/ObjectUserdata.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommand.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"

namespace {

bool FieldIsNil(lua_State* L, int index, const char* key) {
    bool isNil = lua_getfield(L, index, key) == LUA_TNIL;
    lua_pop(L, 1);
    return isNil;
}

// Tests the actual type, so a number does not count although Lua could convert it.
bool FieldIsString(lua_State* L, int index, const char* key) {
    bool isString = lua_getfield(L, index, key) == LUA_TSTRING;
    lua_pop(L, 1);
    return isString;
}

// Reads with reader into a fresh value and stores it only when it fits.
template <class T, class Read, class Store> bool ReadInto(Read read, Store store) {
    // Reading into a local first keeps the target value unchanged when the table does not fit.
    T read_value{};
    if (!read(read_value)) return false;
    store(read_value);
    return true;
}

// Fills value from a table of the wanted type. A raw table is accepted without being read, since
// the command takes it from the stack itself.
bool ReadTable(lua_State* L, TScriptValue& value, int32_t type, int index) {
    switch (type) {
    case kArgRawTable:
        return true;
    case kArgVariant: {
        int32_t shape = LuaTableValueType(L, index);
        // No known shape, as with {} or {a=1}: a variant still accepts the table but ends up
        // cleared.
        if (shape == kArgVariant) {
            value.Clear();
            return true;
        }
        // Goes only one level deeper, because shape is a concrete kind here.
        return ReadTable(L, value, shape, index);
    }
    case kScriptPoint:
        return ReadInto<wxPoint>([&](auto& v) { return ReadLuaPointTable(L, v, index); },
                                 [&](auto& v) { value.SetPoint(v); });
    case kScriptRect:
        return ReadInto<TRect>([&](auto& v) { return ReadLuaRectTable(L, v, index); },
                               [&](auto& v) { value.SetRect(v); });
    case kScriptSprite:
        return ReadInto<TSprite>([&](auto& v) { return ReadLuaTable(L, v, index); },
                                 [&](auto& v) { value.SetSprite(v); });
    case kScriptText:
        return ReadInto<TTextEntry>([&](auto& v) { return ReadLuaTextRecord(L, v, index); },
                                    [&](auto& v) { value.SetText(v); });
    case kScriptIntList:
        return ReadInto<TIntList>([&](auto& v) { return ReadLuaIntList(L, v, index); },
                                  [&](auto& v) { value.SetIntList(v); });
    case kScriptFloatList:
        return ReadInto<TFloatList>([&](auto& v) { return ReadLuaFloatList(L, v, index); },
                                    [&](auto& v) { value.SetFloatList(v); });
    case kScriptPointList:
        return ReadInto<TPointList>([&](auto& v) { return ReadLuaPointList(L, v, index); },
                                    [&](auto& v) { value.SetPointList(v); });
    case kScriptRectList:
        return ReadInto<TRectList>([&](auto& v) { return ReadLuaRectList(L, v, index); },
                                   [&](auto& v) { value.SetRectList(v); });
    case kScriptStringList:
        return ReadInto<TStringList>([&](auto& v) { return ReadLuaStringList(L, v, index); },
                                     [&](auto& v) { value.SetStringList(v); });
    // Read just like a string list; only the setter marks the texts as paths.
    case kScriptPathList:
        return ReadInto<TStringList>([&](auto& v) { return ReadLuaStringList(L, v, index); },
                                     [&](auto& v) { value.SetPathList(v); });
    case kScriptSpriteList:
        return ReadInto<TSpriteList>([&](auto& v) { return ReadLuaSpriteList(L, v, index); },
                                     [&](auto& v) { value.SetSpriteList(v); });
    case kScriptObjectList:
        return ReadInto<TObjectVector>([&](auto& v) { return ReadLuaObjectList(L, v, index); },
                                       [&](auto& v) { value.SetObjectList(v); });
    case kScriptTextList:
        return ReadInto<TTextEntryList>([&](auto& v) { return ReadLuaTextRecordList(L, v, index); },
                                        [&](auto& v) { value.SetTextList(v); });
    case kScriptBoolList:
        return ReadInto<TBoolList>([&](auto& v) { return ReadLuaBoolList(L, v, index); },
                                   [&](auto& v) { value.SetBoolList(v); });
    // Scalar kinds such as int or string never accept a table.
    default:
        return false;
    }
}

// The empty text names no object. The editor names objects by plain id
// pairs, read from the bytes as they stand; other texts from their wide copy.
bool ReadObjectText(lua_State* L, int index, TTesObjRef& object) {
    // The length goes along with the bytes, so a text with an embedded zero is not cut short.
    size_t length = 0;
    const char* bytes = lua_tolstring(L, index, &length);
    int table = -1, id = -1;
    if (ReadPlainIdPairUtf8(std::string_view(bytes, length), table, id))
        return ResolvePlainIdPair(table, id, object, true);
    const wxString text = wxString::FromUtf8(bytes, length);
    return !text.HasText() || ParseObjectReference(text, object, true);
}

// Strings are not converted to other kinds: "12" is refused where an int is wanted. A variant
// takes any text as a plain string, never as a path or an object.
bool ReadString(lua_State* L, TScriptValue& value, int32_t type, int index) {
    switch (type) {
    case kScriptString:
    case kArgVariant:
        value.SetString(LuaStringAt(L, index));
        return true;
    case kScriptPath:
        value.SetPath(LuaStringAt(L, index));
        return true;
    case kScriptObject: {
        TTesObjRef object;
        // A text that fails to resolve rejects the argument before value is touched.
        if (!ReadObjectText(L, index, object)) return false;
        value.SetObject(object);
        return true;
    }
    default:
        return false;
    }
}

// For an int, 2.0 reads as 2 and 2.5 as 0, without an error. A variant always becomes a float, so
// a script's 3 is stored as 3.0. A number is refused where a string or bool is wanted.
bool ReadNumber(lua_State* L, TScriptValue& value, int32_t type, int index) {
    if (type == kScriptInt) {
        // A number without an exact integer value reads as 0.
        value.SetInt(static_cast<int32_t>(lua_tointegerx(L, index, nullptr)));
        return true;
    }
    if (type != kScriptFloat && type != kArgVariant) return false;
    value.SetFloat(lua_tonumberx(L, index, nullptr));
    return true;
}

void LogArgumentError(const wchar_t* message) {
    if (GetLogLevel() >= 0) Log(0, L"%s", message);
}

// The first mandatory flag of the syntax, logged as missing; true when none.
bool NoMandatoryFlag(const TCommandSyntax& syntax) {
    // The walk over the flags is not cut short, so the pointer remembers the first one missing and
    // later ones are passed over.
    const TCommandFlag* missing = nullptr;
    syntax.ForEachFlag([&](const TCommandFlag& flag) {
        if (!missing && flag.mandatory) missing = &flag;
    });
    if (missing && GetLogLevel() >= 0) Log(0, L"Mandatory flag %s is missing.", missing->longName.wc_str());
    return missing == nullptr;
}

// Pushes the flag's field of the table at index, by long name, else by short
// name; false (nothing pushed) when neither is set.
bool PushFlagField(lua_State* L, int index, const TCommandFlag& flag) {
    // The long name wins when both are set. Each name is pushed and replaced by its field, and a
    // nil is popped before the next try. The index must not be relative to the top, since the push
    // moves the top.
    for (const wxString* name : {&flag.longName, &flag.shortName}) {
        lua_pushstring(L, name->ToUtf8().c_str());
        if (lua_gettable(L, index) != LUA_TNIL) return true;
        lua_pop(L, 1);
    }
    return false;
}

// Reads the flags the syntax declares; other keys in the table are not looked at. Here top already
// leaves out trailing nils, so a nil after the flags table does no harm.
bool ParseFlags(lua_State* L, TCommandArguments& record, const TCommandSyntax& syntax, int index, int top) {
    if (index < top) {
        LogArgumentError(L"Flags must be last parameter.");
        return false;
    }
    bool ok = true;
    // The callback can't end the walk, so after the first error ok makes it skip the remaining
    // flags and only one error is logged.
    syntax.ForEachFlag([&](const TCommandFlag& flag) {
        if (!ok) return;
        if (!PushFlagField(L, index, flag)) {
            if (!flag.mandatory) return;
            if (GetLogLevel() >= 0) Log(0, L"Mandatory flag %s is missing.", flag.longName.wc_str());
            ok = false;
            return;
        }
        auto value = std::make_unique<TScriptValue>();
        // The field just pushed is on top of the stack.
        bool read = ReadLuaArgument(L, *value, flag.type, lua_gettop(L));
        // Popped before the result is checked, so success and failure both leave the stack level.
        lua_pop(L, 1);
        if (!read) {
            if (GetLogLevel() >= 0)
                Log(0, L"Wrong argument type for Flag %s (expected %s)", flag.longName.wc_str(),
                    ScriptTypeName(flag.type));
            ok = false;
            return;
        }
        // Stored under the long name even if the script used the short one, so a command has one
        // name to look up.
        record.flags.Set(flag.longName, std::move(value));
    });
    return ok;
}

} // namespace

// Expects a fresh record, because arguments are appended. The record keeps a pointer to the
// syntax, which must outlive it.
bool ParseCommandArguments(lua_State* L, TCommandArguments& record, const TCommandSyntax& syntax) {
    record.syntax = &syntax;
    int top = lua_gettop(L);
    // Trailing nils count as not given: (1, nil, nil) has one argument. A nil between arguments
    // stays and fails later as a wrong type.
    while (top > 0 && lua_isnil(L, top))
        --top;
    const int mandatory = syntax.MandatoryCount();
    // Counts a flags table as an argument too; the loop catches that case. With two mandatory
    // arguments, (1, {flags=...}) passes here and is refused at position 2.
    if (top < mandatory) {
        LogArgumentError(L"Command has too few arguments.");
        return false;
    }
    record.arguments.reserve(static_cast<size_t>(top));
    const std::vector<int32_t>& types = syntax.ArgumentTypes();
    for (int i = 1; i <= top; ++i) {
        // Asked before the declared type, so a table with a flags field is never read as an
        // ordinary argument.
        if (HasLuaFlagsTable(L, i)) {
            if (i > mandatory) return ParseFlags(L, record, syntax, i, top);
            if (GetLogLevel() >= 0)
                Log(0, L"Command has too few arguments, flags found instead of Argument #%d.", i);
            return false;
        }
        // Comes after the flags test, because the flags table may stand one place past the last
        // declared argument.
        if (i > static_cast<int>(types.size())) {
            LogArgumentError(L"Command has more arguments than defined in command syntax.");
            return false;
        }
        // Added first and filled in place; a failed read takes it off again, so the list holds
        // only values that were read.
        TScriptValue& value = record.arguments.emplace_back();
        if (!ReadLuaArgument(L, value, types[i - 1], i)) {
            record.arguments.pop_back();
            if (GetLogLevel() >= 0)
                Log(0, L"Wrong argument type for Argument #%d (expected %s)", i,
                    ScriptTypeName(types[i - 1]));
            return false;
        }
    }
    // Reached when no flags table was given, which is an error if the syntax has a mandatory flag.
    return NoMandatoryFlag(syntax);
}

// Converts the Lua value at index to the wanted type, or returns false; logging is left to the
// caller. Nil, functions and light userdata fit no type, not even a variant.
bool ReadLuaArgument(lua_State* L, TScriptValue& value, int32_t type, int index) {
    // The readers push onto the stack, which would shift a negative index.
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
        // No truthiness: only a real boolean fits, not 1 or a text.
        if (type != kScriptBool && type != kArgVariant) return false;
        value.SetBool(lua_toboolean(L, index) != 0);
        return true;
    case LUA_TNUMBER:
        return ReadNumber(L, value, type, index);
    case LUA_TSTRING:
        return ReadString(L, value, type, index);
    case LUA_TTABLE:
        return ReadTable(L, value, type, index);
    case LUA_TUSERDATA: {
        if (type != kScriptObject && type != kArgVariant) return false;
        TTesObjRef object;
        ToObjectRef(L, index, object);
        value.SetObject(object);
        return true;
    }
    default:
        return false;
    }
}

// Guesses the kind of an untyped table. The order matters: a sprite may carry x and y beside its
// path, and a rect has the x and y of a point, so the more specific shapes are asked first.
// {x=1,y=2,width=3,height=4} is thus a rect.
int32_t LuaTableValueType(lua_State* L, int index) {
    index = lua_absindex(L, index);
    if (IsLuaPathTable(L, index)) return kScriptSprite;
    if (IsLuaRectTable(L, index)) return kScriptRect;
    if (IsLuaPointTable(L, index)) return kScriptPoint;
    if (IsLuaTextTable(L, index)) return kScriptText;
    int32_t type = kArgVariant;
    // Only the first element decides: {1,"a"} is taken for a float list, and its reader judges the
    // rest. An empty table gives nil here and stays a variant.
    switch (lua_geti(L, index, 1)) {
    case LUA_TBOOLEAN:
        type = kScriptBoolList;
        break;
    case LUA_TNUMBER:
        // Integers also give a float list, so an int list has to be declared by the syntax.
        type = kScriptFloatList;
        break;
    case LUA_TSTRING:
        type = kScriptStringList;
        break;
    case LUA_TUSERDATA:
        type = kScriptObjectList;
        break;
    case LUA_TTABLE:
        // The relative index works because these tests make it absolute before they push anything.
        // They run in the same order as above.
        if (IsLuaPathTable(L, -1))
            type = kScriptSpriteList;
        else if (IsLuaRectTable(L, -1))
            type = kScriptRectList;
        else if (IsLuaPointTable(L, -1))
            type = kScriptPointList;
        else if (IsLuaTextTable(L, -1))
            type = kScriptTextList;
        break;
    default:
        break;
    }
    // The lookup pushes one value even when it finds nothing, so this pop is always due.
    lua_pop(L, 1);
    return type;
}

// Needs all four fields, but any value that isn't nil will do; their types are not checked here.
bool IsLuaRectTable(lua_State* L, int index) {
    index = lua_absindex(L, index);
    for (const char* key : {"x", "y", "width", "height"})
        if (FieldIsNil(L, index, key)) return false;
    return true;
}

bool IsLuaPathTable(lua_State* L, int index) {
    return FieldIsString(L, lua_absindex(L, index), "path");
}

bool IsLuaTextTable(lua_State* L, int index) {
    return FieldIsString(L, lua_absindex(L, index), "text");
}

// The type test comes first because reading a field of a plain number would raise a Lua error. Any
// flags value other than nil marks the table, even false.
bool HasLuaFlagsTable(lua_State* L, int index) {
    return lua_istable(L, index) && !FieldIsNil(L, lua_absindex(L, index), "flags");
}
