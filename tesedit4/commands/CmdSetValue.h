// setValue: writes one field of an object, or one element of a list field,
// keeping the old value and the object's stamp for its undo.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/EditorCommands.h"
#include "commands/FieldValues.h"
#include "data/store/TObjectId.h"
#include "lua/TCommand.h"
#include "platform/TUtf8String.h"

struct lua_State;
class TScriptValue;
class TTesObjRef;

class CmdSetValue : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;

    // Gives this command the value from before an earlier one on the same
    // field, so that one undo restores the state before both.
    void TakeOldValue(const CmdSetValue& earlier);

    const TObjectId& Target() const { return m_target; }
    int32_t Field() const { return m_field; }
    int32_t ElementIndex() const { return m_index; }

protected:
    wxString BuildCommandCaption() const override;

private:
    bool PrepareValue(TScriptValue& value, int32_t fieldType);

    int32_t m_field = -1;
    TObjectId m_target;
    int32_t m_index = -1;
    bool m_flush = false;
    int32_t m_stamp = -1;
    TCommandFieldValue m_new;
    // kind -1: not done.
    TCommandFieldValue m_old;
    // The target as the caption names it, taken when the command ran.
    TCaptionObject m_captionObject;
};

void RegisterCmdSetValue();

class TCommandQueue;

// A run of typing into a field is one undo step, not one per character:
// when the step from the queue index first to the current command repeats
// the step just before it (one setValue of the same object, field and
// element, then renames of the same objects, each step a plain command or
// one group), the newer step takes over the values and names from before
// the older one, which leaves the queue without being undone. True when
// the two were merged.
bool MergeRepeatedStep(TCommandQueue& queue, size_t first);
