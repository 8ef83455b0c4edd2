#include "game/actions/commands/PlayerCommands.h"

#include "game/actions/commands/PlayerCommand.h"

#include "lua/BuiltinGlobals.h"
#include "lua/CommandSystem.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommandSyntax.h"
#include "platform/Log.h"

#include <cstring>

namespace {

lua_CFunction FindEntry(const char* name) {
    for (auto group :
         {ActionCommandEntries(), WindowCommandEntries(), ShaderCommandEntries(), DeviceCommandEntries(),
          StoreCommandEntries()})
        for (const TPlayerCommandEntry& entry : group)
            if (std::strcmp(entry.name, name) == 0) return entry.entry;
    return nullptr;
}

void RegisterPlayerCommand(lua_State* L, const char* name) {
    lua_CFunction entry = FindEntry(name);
    if (!entry) {
        if (GetLogLevel() >= 0) Log(0, L"No entry for command %s", wxString::FromCStr(name).wc_str());
        return;
    }
    lua_pushcclosure(L, entry, 0);
    lua_setglobal(L, name);
    auto syntax = std::make_unique<TCommandSyntax>();
    DefinePlayerCommandSyntax(name, *syntax);
    RegisterCommandSyntax(wxString::FromCStr(name), std::move(syntax));
}

void Return(lua_State* L) {
    PushScriptValue(L, LastCommandResult());
}

} // namespace

bool InitScriptCommands(TTessarline* root, const wxString& userDataDir, const wxString& dataDir) {
    if (!InitCommandSystem(root, userDataDir, dataDir)) return false;
    lua_State* L = EngineLuaState();
    RegisterPlayerCommands(L);
    RegisterObjectTweenMethod();
    lua_settop(L, 0);
    CollectBuiltinGlobals(L);
    return true;
}

void RegisterPlayerCommands(lua_State* L) {
    for (size_t i = 0; i < PlayerCommandCount(); ++i)
        RegisterPlayerCommand(L, PlayerCommandName(i));
}

bool ArgumentInt(TCommand& command, size_t index, int32_t& out) {
    TScriptValue* value = nullptr;
    if (!command.GetArgument(index, &value)) return false;
    out = value->GetInt();
    return true;
}

bool ArgumentFloat(TCommand& command, size_t index, float& out) {
    TScriptValue* value = nullptr;
    if (!command.GetArgument(index, &value)) return false;
    out = value->GetFloat();
    return true;
}

bool ArgumentBool(TCommand& command, size_t index, bool& out) {
    TScriptValue* value = nullptr;
    if (!command.GetArgument(index, &value)) return false;
    out = value->GetBool();
    return true;
}

bool ArgumentString(TCommand& command, size_t index, wxString& out) {
    TScriptValue* value = nullptr;
    if (!command.GetArgument(index, &value)) return false;
    out = value->Kind() == kScriptPath ? value->GetPath() : value->GetString();
    return true;
}

bool ArgumentUtf8(TCommand& command, size_t index, std::string& out) {
    wxString text;
    if (!ArgumentString(command, index, text)) return false;
    out = text.ToUtf8();
    return true;
}

bool ArgumentPoint(TCommand& command, size_t index, wxPoint& out) {
    TScriptValue* value = nullptr;
    if (!command.GetArgument(index, &value)) return false;
    out = value->GetPoint();
    return true;
}

bool ArgumentObject(TCommand& command, size_t index, TTesObjRef& out) {
    TScriptValue* value = nullptr;
    if (!command.GetArgument(index, &value)) return false;
    out = value->GetObject();
    return true;
}

void ReturnInt(int32_t value) {
    LastCommandResult().SetInt(value);
    Return(EngineLuaState());
}

void ReturnBool(bool value) {
    LastCommandResult().SetBool(value);
    Return(EngineLuaState());
}

void ReturnPoint(const wxPoint& value) {
    LastCommandResult().SetPoint(value);
    Return(EngineLuaState());
}

void ReturnRect(const TRect& value) {
    LastCommandResult().SetRect(value);
    Return(EngineLuaState());
}

void ReturnString(const wxString& value) {
    LastCommandResult().SetString(value);
    Return(EngineLuaState());
}

void ReturnObject(const TTesObjRef& value) {
    LastCommandResult().SetObject(value);
    Return(EngineLuaState());
}

void LogUnsupported(const wchar_t* what, const wxString& name) {
    if (GetLogLevel() > 0) Log(1, L"Unsupported %s '%s'.", what, name.wc_str());
}
