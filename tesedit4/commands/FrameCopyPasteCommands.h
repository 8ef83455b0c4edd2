// copyValue puts frames of an animation on the clipboard; pasteValue inserts
// the frames of such a text into an animation at a position, undoable: undo
// parks the frame objects in the creation store and keeps the pictures, so
// redo brings back the very same frames.
#pragma once

#include <cstdint>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TObjectId.h"
#include "lua/TCommand.h"

struct lua_State;

class CmdCopyValue : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);
    bool Run() override;
    bool Execute() override { return true; }
};

class CmdPasteValue : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;
    void OnDiscard() override;

private:
    bool ResolveOwner(TTesObjRef& owner) const;
    void ShiftOtherFrames(const TTesObjRef& owner, int32_t by) const;

    TObjectId m_owner;
    bool m_flush = false;
    int32_t m_target = 0;
    int32_t m_count = 0;
    TSpriteList m_savedPictures;
    std::vector<TObjectId> m_created;
    std::vector<TObjectId> m_parked;
    bool m_isParked = false;
    bool m_fromRun = false;
    // The frame table's next id before the first run: undo gives it back.
    int32_t m_nextFrameId = -1;
};

void RegisterCmdCopyValue();
void RegisterCmdPasteValue();
