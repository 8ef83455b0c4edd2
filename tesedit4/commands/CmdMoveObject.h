// moveObject: an object out of its parent's list into a list of another
// parent, optionally in front of one of its objects; undo puts it back into
// the old list with its old ordering number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/store/TObjectId.h"
#include "lua/TCommand.h"

struct lua_State;

class CmdMoveObject : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;

private:
    TObjectId m_newParent;
    TObjectId m_object;
    TObjectId m_next;
    int32_t m_field = -1;
    TObjectId m_oldParent;
    int32_t m_oldField = -1;
    int32_t m_oldSortIndex = -1;
    size_t m_oldPlace = 0;
};

void RegisterCmdMoveObject();
