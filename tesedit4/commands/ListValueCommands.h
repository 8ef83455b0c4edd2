// insertValue and removeValue: one element into or out of a list field at a
// position, kept for the undo with the object's stamp.
#pragma once

#include <cstdint>

#include "commands/FieldValues.h"
#include "lua/TCommand.h"

struct lua_State;

class CmdInsertValue : public TCommand {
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
    int32_t m_position = -1;
    TCommandFieldValue m_element;
    bool m_flush = false;
    bool m_done = false;
    int32_t m_stamp = -1;
};

class CmdRemoveValue : public TCommand {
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
    int32_t m_position = -1;
    bool m_flush = false;
    int32_t m_fieldType = -1;
    TCommandFieldValue m_removed;
    int32_t m_stamp = -1;
};

void RegisterCmdInsertValue();
void RegisterCmdRemoveValue();
