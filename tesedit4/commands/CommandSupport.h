// What the command classes of this library share in their Lua entries and
// their Run: registering a command as a Lua global with its syntax, and
// reading the common arguments.
#pragma once

#include <memory>

#include "data/store/TObjectId.h"

struct lua_State;
class TCommand;
class TCommandSyntax;
class TScriptValue;
class wxString;

using TLuaEntry = int (*)(lua_State*);
using TSyntaxDefinition = void (*)(TCommandSyntax&);

// The global of the name calls the entry; the syntax is filed under the name.
void RegisterEditorCommand(const char* name, TLuaEntry entry, TSyntaxDefinition define);

// The object argument at the index as an id, or the selected object; false
// with "Can't execute '<name>', there is no currently selected object." when
// neither names one.
bool ReadTargetObject(TCommand& command, size_t index, const char* name, TObjectId& target);
// The flag's bool or int; the fallback when the call did not give it.
bool BoolFlag(TCommand& command, const wchar_t* name, bool fallback);
int32_t IntFlag(TCommand& command, const wchar_t* name, int32_t fallback);
// "(table,id)".
wxString IdPairText(const TObjectId& id);
