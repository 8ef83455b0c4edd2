// clearValue: resets one field to its empty value; the undo writes the old
// value back.
#pragma once

#include <cstdint>

#include "commands/FieldValues.h"
#include "lua/TCommand.h"

struct lua_State;

class CmdClearValue : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;

private:
    int32_t m_field = -1;
    TObjectId m_target;
    bool m_flush = false;
    int32_t m_fieldType = -1;
    TCommandFieldValue m_old;
};

void RegisterCmdClearValue();
