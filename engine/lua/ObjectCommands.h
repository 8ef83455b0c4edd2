// The two commands of the Lua environment itself: getObject finds a data
// object by its path or (table, object) pair, getTime reads one stopwatch
// shared by every script of the process. Neither is undoable.
#pragma once

#include <cstdint>

#include "lua/TCommand.h"

struct lua_State;
class TCommandSyntax;

class CmdGetObject : public TCommand {
public:
    bool Run() override;
    bool Execute() override;

private:
    wxString m_path;
    bool m_logWarning = true;
};

class CmdGetTime : public TCommand {
public:
    bool Run() override;
    bool Execute() override;

private:
    bool m_reset = false;
};

void DefineGetObjectSyntax(TCommandSyntax& syntax);
void DefineGetTimeSyntax(TCommandSyntax& syntax);
int GetObjectLuaEntry(lua_State* state);
int GetTimeLuaEntry(lua_State* state);
void RegisterGetObjectCommand(lua_State* state);
void RegisterGetTimeCommand(lua_State* state);
// getObject, then getTime.
void RegisterObjectCommands(lua_State* state);
