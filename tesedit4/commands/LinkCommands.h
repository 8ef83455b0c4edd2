// addLink and removeLink: a reference to an object into or out of a link
// field of another object. Each keeps what its undo needs to put the field
// back as it was: the value a single link held, the place in a list.
#pragma once

#include <cstdint>

#include "data/store/TObjectId.h"
#include "lua/TCommand.h"

struct lua_State;

class CmdLinkBase : public TCommand {
public:
    bool IsUndoable() override { return true; }
    bool Run() override;

protected:
    explicit CmdLinkBase(const char* name) : m_name(name) {}
    // Adds the linked object (appended to a list, or replacing a single
    // link's value, which is kept); at a kept place when one is given.
    bool Add(int32_t place);
    // Takes the linked object out (at the kept place when given), keeping
    // the place or the single link's value.
    bool Remove(int32_t place);
    // The single link's value back.
    bool RestoreSingle();

    const char* m_name;
    int32_t m_field = -1;
    TObjectId m_target;
    TObjectId m_linked;
    bool m_flush = false;
    bool m_single = false;
    TObjectId m_oldSingle;
    int32_t m_place = -1;
};

class CmdAddLink : public CmdLinkBase {
public:
    CmdAddLink() : CmdLinkBase("addLink") {}
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Execute() override;
    bool Undo() override;
};

class CmdRemoveLink : public CmdLinkBase {
public:
    CmdRemoveLink() : CmdLinkBase("removeLink") {}
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Execute() override;
    bool Undo() override;
};

void RegisterCmdAddLink();
void RegisterCmdRemoveLink();
