#include "lua/ScriptHooks.h"

#include <string>

#include "lua/BuiltinGlobals.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectUserdata.h"
#include "lua/ScriptValueLua.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

constexpr int32_t kHookZone = 2;

// The function a call names: a global by name, or a registry reference
// (function null). Messages name the global and leave a reference unnamed.
struct THookTarget {
    const char* function;
    int reference;
};

bool CanPush(const TScriptValue& value) {
    switch (value.Kind()) {
    case kScriptBool:
    case kScriptInt:
    case kScriptFloat:
    case kScriptPoint:
    case kScriptRect:
    case kScriptString:
    case kScriptPath:
    case kScriptObject:
    case kScriptIntList:
    case kScriptFloatList:
    case kScriptStringList:
        return true;
    default:
        return false;
    }
}

// Floats go through single precision; every argument is exactly one value.
void PushArgument(lua_State* L, const TScriptValue& value) {
    switch (value.Kind()) {
    case kScriptInt:
        lua_pushinteger(L, value.GetInt());
        return;
    case kScriptFloat:
        lua_pushnumber(L, value.GetFloat());
        return;
    case kScriptObject:
        LuaPushObject(L, value.GetObject()); // no object: the empty object
        return;
    default:
        break;
    }
    const int before = lua_gettop(L);
    PushScriptValue(L, value);
    if (lua_gettop(L) == before) lua_newtable(L); // a list without elements
}

// What a result of the kind must be, as the messages say it.
const wchar_t* ExpectedText(int32_t kind) {
    switch (kind) {
    case kScriptBool:
        return L"a boolean value";
    case kScriptInt:
    case kScriptFloat:
        return L"a number value";
    case kScriptPoint:
        return L"a table (with x,y values)";
    case kScriptRect:
        return L"a table (with x,y,width,height values)";
    case kScriptString:
    case kScriptPath:
        return L"a string value";
    case kScriptObject:
        return L"a tessarline object";
    default:
        return nullptr;
    }
}

void LogWrongResult(const THookTarget& target, int32_t kind, size_t position, size_t count) {
    const wchar_t* expected = ExpectedText(kind);
    if (!expected || GetLogLevel() < 0) return;
    wxString message = target.function
                           ? wxString::Format(L"Function '%s' must return %s",
                                              wxString::FromCStr(target.function).wc_str(), expected)
                           : wxString::Format(L"Function must return %s", expected);
    if (count > 1) message += wxString::Format(L" as %d. return value", static_cast<int>(position));
    Log(0, L"%s", message.wc_str());
}

// The value at the index into the prepared result; false when it
// does not fit, which leaves the result as the caller prepared it.
bool ConvertResult(lua_State* L, int index, TScriptValue& result) {
    switch (result.Kind()) {
    case kScriptBool:
        if (!lua_isboolean(L, index)) return false;
        result.SetBool(lua_toboolean(L, index) != 0);
        return true;
    case kScriptInt: {
        // A number without an exact integer value gives 0.
        int isInteger = 0;
        const lua_Integer value = lua_tointegerx(L, index, &isInteger);
        if (!isInteger && !lua_isnumber(L, index)) return false;
        result.SetInt(static_cast<int32_t>(value));
        return true;
    }
    case kScriptFloat:
        if (!lua_isnumber(L, index)) return false;
        result.SetFloat(lua_tonumberx(L, index, nullptr));
        return true;
    case kScriptPoint: {
        wxPoint point;
        if (!lua_istable(L, index) || !ReadLuaPointTable(L, point, index)) return false;
        result.SetPoint(point);
        return true;
    }
    case kScriptRect: {
        TRect rect;
        if (!lua_istable(L, index) || !ReadLuaRectTable(L, rect, index)) return false;
        result.SetRect(rect);
        return true;
    }
    case kScriptString:
    case kScriptPath:
        if (!lua_isstring(L, index)) return false;
        if (result.Kind() == kScriptString)
            result.SetString(LuaStringAt(L, index));
        else
            result.SetPath(LuaStringAt(L, index));
        return true;
    case kScriptObject: {
        auto** block = TestObjectArg(L, index);
        if (!block) return false;
        result.SetObjectPtr(*block);
        return true;
    }
    default:
        return false;
    }
}

// The returned values, the last at top, into the results in list order; the
// caller drops them from the stack.
bool ConvertResults(lua_State* L, const THookTarget& target, std::span<TScriptValue* const> results) {
    bool ok = true;
    for (size_t p = 0; p < results.size(); ++p) {
        TScriptValue& result = *results[p];
        if (!ConvertResult(L, -1 - static_cast<int>(p), result)) {
            LogWrongResult(target, result.Kind(), p + 1, results.size());
            ok = false;
        }
    }
    return ok;
}

void LogCallFailure(lua_State* L, const THookTarget& target) {
    if (GetLogLevel() < 0) return;
    wxString message = LuaStringAt(L, -1);
    if (target.function)
        Log(0, L"Failed to execute hook function '%s': %s", wxString::FromCStr(target.function).wc_str(),
            message.wc_str());
    else
        Log(0, L"Failed to execute ref hook function: %s", message.wc_str());
}

// Every index is relative to the top: the call knows what it pushed (the
// handler when there is one, then the function and its arguments, which the
// call turns into its results or one error value), so it never asks Lua for
// the stack height, which costs a library call on every hook.
bool CallHook(const THookTarget& target, std::span<const TScriptValue* const> arguments,
              std::span<TScriptValue* const> results) {
    lua_State* L = EngineLuaState();
    if (!L) return false;
    for (const TScriptValue* argument : arguments)
        if (!CanPush(*argument)) return false;
    const int argumentCount = static_cast<int>(arguments.size());
    const int resultCount = static_cast<int>(results.size());
    if (!lua_checkstack(L, argumentCount + resultCount + 3)) return false;
    ProfilerBeginZone(kHookZone, target.function ? target.function : "", -1);
    const int handler = TryPushScriptErrorHandler(L) ? 1 : 0;
    if (target.function)
        lua_getglobal(L, target.function);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, target.reference);
    for (const TScriptValue* argument : arguments)
        PushArgument(L, *argument);
    const int status = lua_pcall(L, argumentCount, resultCount, handler ? -argumentCount - 2 : 0);
    ProfilerEndCallZone();
    bool ok = status == LUA_OK;
    if (ok) {
        ok = ConvertResults(L, target, results);
        SetScriptErrorContext(L"");
        lua_pop(L, resultCount + handler);
    } else {
        LogCallFailure(L, target);
        lua_pop(L, 1 + handler);
    }
    ProfilerEndZone(kHookZone, -1);
    return ok;
}

} // namespace

bool CallLuaHook(const char* function, std::span<const TScriptValue* const> arguments,
                 std::span<TScriptValue* const> results) {
    return CallHook(THookTarget{function, 0}, arguments, results);
}

bool CallLuaHookReference(int reference, std::span<const TScriptValue* const> arguments,
                          std::span<TScriptValue* const> results) {
    return CallHook(THookTarget{nullptr, reference}, arguments, results);
}

bool CallLuaHookWithObject(const char* function, const TTesObjRef& object) {
    TScriptValue argument;
    argument.SetObject(object);
    const TScriptValue* arguments[] = {&argument};
    return CallHook(THookTarget{function, 0}, arguments, {});
}

bool IsLuaGlobalFunction(const char* function) {
    lua_State* L = EngineLuaState();
    if (!L) return false;
    const bool isFunction = lua_getglobal(L, function) == LUA_TFUNCTION;
    lua_pop(L, 1);
    return isFunction;
}

bool IsGameScriptFunction(const char* function) {
    lua_State* L = EngineLuaState();
    if (!L || IsBuiltinGlobal(wxString::FromCStr(function))) return false;
    const bool scripted = lua_getglobal(L, function) == LUA_TFUNCTION && !lua_iscfunction(L, -1);
    lua_pop(L, 1);
    return scripted;
}
