// selectObject: makes an object the one that commands without an object
// argument work on; undo gives back the one selected before.
#pragma once

#include "data/store/TObjectId.h"
#include "lua/TCommand.h"

struct lua_State;

class CmdSelectObject : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;

private:
    TObjectId m_target;
    TObjectId m_previous;
    bool m_flush = false;
    bool m_done = false;
};

void RegisterCmdSelectObject();
