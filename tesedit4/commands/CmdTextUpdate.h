// textUpdate: one edit of a text field (an insertion or a deletion at a byte
// position of the text with each "<br/>" read as a line break), undoable.
// Its change notification carries the command's serial, so that a bound
// control can look the edit up (FindTextUpdate) and apply it to its own copy.
#pragma once

#include <cstdint>
#include <string>

#include "data/store/TObjectId.h"
#include "lua/TCommand.h"

struct lua_State;
class TTesObjRef;

class CmdTextUpdate : public TCommand {
public:
    CmdTextUpdate();
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;

    int64_t Serial() const { return m_serial; }
    // The edit as a bound control applies it: an insertion of Text() at
    // Position() when IsDeletion() equals IsUndoing(), else a removal of
    // Length() bytes there.
    const std::string& Text() const { return m_text; }
    bool IsDeletion() const { return m_deletion; }
    bool IsUndoing() const { return m_undoing; }
    int32_t Position() const { return m_position; }
    int32_t Length() const { return m_length; }

private:
    // Applies an insertion or a removal to the field; false (logged) when
    // the field or the position does not allow it, with nothing written.
    bool Apply(bool insert);
    bool Edit(std::string& text, bool insert) const;

    int64_t m_serial;
    int32_t m_field = -1;
    TObjectId m_target;
    int32_t m_stamp = -1;
    int32_t m_index = -1;
    std::string m_text;
    bool m_deletion = false;
    int32_t m_position = 0;
    int32_t m_length = 0;
    bool m_undoing = false;
};

// The queued text update of the serial a notification carried; null when
// the queue no longer holds it.
const CmdTextUpdate* FindTextUpdate(int64_t serial);

void RegisterCmdTextUpdate();

// getString: a script's way to the editor's translation of an interface
// text; the key itself when it has none. Never queued.
class CmdGetString : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Run() override;
    bool Execute() override;

private:
    wxString m_label;
};

void RegisterCmdGetString();
