// The configuration commands: scripts read the editor's settings file through
// cfgString, cfgInt and cfgBool, which store a default given for a missing
// key, and cfgRead, which gives a key's value in its stored kind. None of
// them is undoable.
#pragma once

#include <cstdint>

#include "lua/TCommand.h"
#include "platform/wxString.h"

struct lua_State;

class CmdCFGString : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Run() override;
    bool Execute() override;

private:
    wxString m_key;
    bool m_hasDefault = false;
    wxString m_default;
};

class CmdCFGInt : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Run() override;
    bool Execute() override;

private:
    wxString m_key;
    bool m_hasDefault = false;
    int32_t m_default = 0;
};

class CmdCFGBool : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Run() override;
    bool Execute() override;

private:
    wxString m_key;
    bool m_hasDefault = false;
    bool m_default = false;
};

class CmdCFGRead : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Run() override;
    bool Execute() override;

private:
    wxString m_key;
};

// cfgRead, cfgString, cfgBool, cfgInt, after the data-structure commands.
void RegisterConfigCommands();
void RegisterCmdCFGString();
void RegisterCmdCFGRead();
void RegisterCmdCFGInt();
void RegisterCmdCFGBool();
