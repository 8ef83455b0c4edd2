// setName renames an object; changeOrder moves it up or down among its
// siblings. Both keep the object's stamp for their undo.
#pragma once

#include <cstdint>

#include "data/store/TObjectId.h"
#include "lua/TCommand.h"
#include "platform/wxString.h"

struct lua_State;

class CmdSetName : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;

    const TObjectId& Target() const { return m_object; }
    // Gives this rename the name from before an earlier one of the same
    // object, so that one undo restores the name before both.
    void TakeOldName(const CmdSetName& earlier);

private:
    TObjectId m_object;
    wxString m_name;
    bool m_flush = false;
    wxString m_oldName;
    int32_t m_oldStamp = -1;
};

class CmdChangeOrder : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;

private:
    enum : int32_t { kUp = 0, kDown = 1 };

    int32_t m_direction = kUp;
    int32_t m_moves = 0;
    TObjectId m_object;
    int32_t m_amount = 1;
    bool m_flush = false;
    int32_t m_oldStamp = -1;
};

void RegisterCmdSetName();
void RegisterCmdChangeOrder();
