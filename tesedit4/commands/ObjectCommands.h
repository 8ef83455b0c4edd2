// createObject and deleteObject: an object into or out of the project. The
// objects an undo or a delete takes out wait in the creation or deletion
// store, so that redo and undo bring back the very same objects, ids,
// sub-objects and the links others held to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/store/TObjectId.h"
#include "lua/TCommand.h"
#include "platform/wxString.h"

struct lua_State;
class TTesObjRef;
class TTessarlineClipboard;

class CmdCreateObject : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;
    void OnDiscard() override;

private:
    bool m_fromRun = false;
    int32_t m_table = -1;
    TObjectId m_parent;
    int32_t m_field = -1;
    wxString m_name;
    bool m_flush = false;
    bool m_inStore = false;
    TObjectId m_created;
    TObjectId m_previousSelection;
    TObjectId m_stored;
    // The tables' next ids from before the first run: the undo gives them
    // back, so that the project is as it was.
    std::vector<int32_t> m_nextIds;
};

class CmdDeleteObject : public TCommand {
public:
    static int LuaEntry(lua_State* state);
    static void DefineSyntax(TCommandSyntax& syntax);

    bool IsUndoable() override { return true; }
    bool Run() override;
    bool Execute() override;
    bool Undo() override;
    void OnDiscard() override;

private:
    TObjectId m_object;
    bool m_flush = false;
    TObjectId m_parent;
    int32_t m_parentField = -1;
    // The object's place in its parent's list, for the undo.
    size_t m_place = 0;
    TObjectId m_stored;
};

// The name of a new object: the table's singular name and the first number
// that no sibling in the parent's list has taken ("Scene0", "Scene1", ...).
wxString MakeDefaultObjectName(const TTesObjRef& parent, int32_t tableIndex, int32_t fieldId);

// The stores, between the set-up and the shut-down of the commands.
TTessarlineClipboard* DeletionStore();
TTessarlineClipboard* CreationStore();
void CreateObjectStores();
void DeleteObjectStores();

void RegisterCmdCreateObject();
void RegisterCmdDeleteObject();
