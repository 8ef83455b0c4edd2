#include "commands/CommandSupport.h"

#include <cwchar>

#include "commands/EditorCommands.h"
#include "datalayer/ActionLabels.h"
#include "lua/CommandTable.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/TCommand.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// A label's code block comes from translatable files and runs while a list
// draws: it may read the project but never change it.
int GuardedEntry(lua_State* state) {
    if (LabelCodeRunning()) return luaL_error(state, "data commands can't run while a label is built");
    auto entry = reinterpret_cast<TLuaEntry>(lua_touserdata(state, lua_upvalueindex(1)));
    return entry(state);
}

} // namespace

void RegisterEditorCommand(const char* name, TLuaEntry entry, TSyntaxDefinition define) {
    lua_State* L = EngineLuaState();
    if (!L) return;
    lua_pushlightuserdata(L, reinterpret_cast<void*>(entry));
    lua_pushcclosure(L, GuardedEntry, 1);
    lua_setglobal(L, name);
    auto syntax = std::make_unique<TCommandSyntax>();
    define(*syntax);
    RegisterCommandSyntax(wxString::FromCStr(name), std::move(syntax));
}

bool ReadTargetObject(TCommand& command, size_t index, const char* name, TObjectId& target) {
    TScriptValue* value = nullptr;
    if (command.GetArgument(index, &value) && value) {
        target = value->GetObject().GetRef();
        return true;
    }
    target = SelectedObject();
    if (target.objectId != -1) return true;
    if (GetLogLevel() >= 1)
        Log(1, L"Can't execute '%s', there is no currently selected object.", wxString::FromCStr(name).wc_str());
    return false;
}

namespace {

// Most calls give no flags: a long name then needs no lookup (a short one
// still does, which logs one the syntax does not know).
bool NoFlagOfLongName(TCommand& command, const wchar_t* name) {
    return command.Arguments().flags.Count() == 0 && std::wcslen(name) > kMaxShortFlagName;
}

} // namespace

bool BoolFlag(TCommand& command, const wchar_t* name, bool fallback) {
    if (NoFlagOfLongName(command, name)) return fallback;
    TScriptValue* value = nullptr;
    return command.GetFlagValue(name, &value) && value ? value->GetBool() : fallback;
}

int32_t IntFlag(TCommand& command, const wchar_t* name, int32_t fallback) {
    if (NoFlagOfLongName(command, name)) return fallback;
    TScriptValue* value = nullptr;
    if (!command.GetFlagValue(name, &value) || !value) return fallback;
    value->FloatToInt();
    return value->GetInt();
}

wxString IdPairText(const TObjectId& id) { return wxString::Format(L"(%d,%d)", id.tableIndex, id.objectId); }
