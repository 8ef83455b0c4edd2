// The global table of command syntaxes by command name, the one result slot
// the running command writes, and the common body of every command's Lua
// entry. A command is a Lua global function named like the command; its
// entry finds the syntax by that name at each call.
#pragma once

#include <memory>

struct lua_State;
class TCommand;
class TCommandSyntax;
class TScriptValue;
class wxString;

// Files the syntax under the name; false (logged, the first one kept and the
// new one dropped) when the name is taken or the syntax is null.
bool RegisterCommandSyntax(const wxString& name, std::unique_ptr<TCommandSyntax> syntax);
// Null when no syntax is filed under the UTF-8 name.
const TCommandSyntax* FindCommandSyntax(const char* name);
// Deletes every syntax.
void ClearCommandTable();

// The result of the command that runs now (kind 0 until it sets one).
TScriptValue& LastCommandResult();

// The body of a command's Lua entry: parses the call into the command, runs
// it, then queues it (undoable, with a queue) or deletes it. Returns the
// number of values this command pushed. A refused call or a failed run
// raises a Lua error.
int CommandLuaEntry(lua_State* state, std::unique_ptr<TCommand> command, const char* name);
