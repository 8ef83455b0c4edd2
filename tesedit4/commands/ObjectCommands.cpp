/*
 * Creates, deletes and duplicates project objects as undoable commands for Lua scripts. Run reads
 * the script's arguments into members and calls Execute, which works from those members, so that
 * it can run again as a redo. Two stores shared by the commands hold objects that are out of the
 * project: one for deletions, one for undone creations and duplications. A removal is posted first
 * and takes effect at its delivery, so code that brings objects back or frees their ids delivers
 * the link events beforehand. The stores must exist before a command executes.
 */
#include "commands/ObjectCommands.h"

#include <algorithm>
#include <memory>
#include <string>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "commands/FieldValues.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/store/TTable.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/NotifyingOperations.h"
#include "lua/CommandTable.h"
#include "lua/LuaState.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"

namespace {

// Index 0 is for deleted objects, index 1 for those of undone creations and duplications; no other
// index is valid. Both pointers are null until CreateObjectStores has run.
std::unique_ptr<TTessarlineClipboard>& Store(int which) {
    static std::unique_ptr<TTessarlineClipboard> stores[2];
    return stores[which];
}

// Objects an undone step took out leave the data when their removal is
// delivered; bringing them back first would lose them to that delivery.
bool RemovalDelivered(const TObjectId& id) {
    // The id is looked up after the delivery, because only its absence shows that the removal went
    // through. With no project loaded the answer is false too.
    DispatchLinkEvents();
    const TTessarline* root = GetTessarline();
    if (root && !root->FindObject(id)) return true;
    LogCommandError(L"The objects of " + IdPairText(id) + L" are still being removed, nothing changed.");
    return false;
}

// A missing table still gets an entry, 0, so that a position in the vector is the table index.
// Every table is recorded, since a copied object may bring sub-objects from other tables.
std::vector<int32_t> NextIds(const TTessarline& root) {
    std::vector<int32_t> ids;
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table)
        ids.push_back(root.GetTable(table) ? root.GetTable(table)->GetNextId() : 0);
    return ids;
}

// Missing tables are skipped. An id must not be handed back while its object is still in the data,
// or a new object could receive the same one; the caller checks this first.
void RestoreNextIds(const TTessarline& root, const std::vector<int32_t>& ids) {
    for (size_t table = 0; table < ids.size(); ++table)
        if (TTable* t = root.GetTable(static_cast<int32_t>(table))) t->SetNextId(ids[table]);
}

// Pairs each object's id with its sort index. Ids are kept instead of references so that the order
// can be applied again after objects have left the data and come back.
std::vector<std::pair<TObjectId, int32_t>> OrderOf(const TTesObjRef& parent, int32_t field) {
    TObjectVector objects;
    parent.GetLinkObjects(field, 0, objects);
    std::vector<std::pair<TObjectId, int32_t>> order;
    for (const TTesObjRef& object : objects) order.emplace_back(object.GetRef(), object.GetSortIndex());
    return order;
}

// Writes the sort indexes straight to the objects. An id that is no longer found is skipped, so
// one missing sibling does not stop the others; a sibling that is not in the recorded order keeps
// its number.
void RestoreOrder(const std::vector<std::pair<TObjectId, int32_t>>& order) {
    const TTessarline* root = GetTessarline();
    for (const auto& [id, sortIndex] : order)
        if (TTessarlineObject* object = root ? root->FindObject(id) : nullptr) object->SetSortIndex(sortIndex);
}

// The ids an undone creation handed out are free again only once its objects
// have left the data: the removal is delivered now, and while it cannot be
// (a delivery run or a background load is going on) the ids stay taken.
void RestoreNextIdsOnceRemoved(const TObjectId& id, const std::vector<int32_t>& ids) {
    DispatchLinkEvents();
    const TTessarline* root = GetTessarline();
    if (root && !root->FindObject(id)) RestoreNextIds(*root, ids);
}

wxString SingularName(int32_t table) {
    const TTessarline* root = GetTessarline();
    return root ? wxString::FromStdString(root->GetSingularName(table, true)) : wxString();
}

} // namespace

// Null before CreateObjectStores and after DeleteObjectStores. Execute and Undo need the stores to
// be there; OnDiscard also copes with their absence.
TTessarlineClipboard* DeletionStore() { return Store(0).get(); }
TTessarlineClipboard* CreationStore() { return Store(1).get(); }

// Calling this again replaces both stores and so drops whatever they held for undo and redo.
void CreateObjectStores() {
    Store(0) = std::make_unique<TTessarlineClipboard>();
    Store(1) = std::make_unique<TTessarlineClipboard>();
}

// A command discarded after this finds no store in its OnDiscard and does nothing.
void DeleteObjectStores() {
    Store(0).reset();
    Store(1).reset();
}

// A field that is not a link list gets the bare singular name without a number. In a list each
// candidate is compared with every sibling: with "Scene0" and "Scene1" taken, the counter reaches
// 2 and "Scene2" is returned.
wxString MakeDefaultObjectName(const TTesObjRef& parent, int32_t tableIndex, int32_t fieldId) {
    const std::string base = tr(SingularName(tableIndex)).ToUtf8();
    if (parent.GetFieldType(fieldId) != kLinkList) return wxString::FromStdString(base);
    std::string candidate = base + "0";
    // For such a parent its own name is the first candidate. If a sibling has it, numbering starts
    // at 1, because the counter is raised before it is used; the form with 0 is not tried.
    if (parent.GetRef().tableIndex == 6 && parent.GetBool(LookupXmlNameIdWx(L"ObjectIsItem")))
        candidate = parent.GetName().c_str();
    TObjectVector siblings;
    parent.GetLinkObjects(fieldId, 0, siblings);
    for (int counter = 0;;) {
        bool taken = false;
        for (const TTesObjRef& sibling : siblings)
            if (candidate == sibling.GetName().c_str()) taken = true;
        if (!taken) return wxString::FromStdString(candidate);
        candidate = base + std::to_string(++counter);
    }
}

// Each call makes a new command object, since its members carry the state that its own undo and
// redo need.
int CmdCreateObject::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdCreateObject>(), "createObject");
}

// The order of the arguments is a contract with Run, which reads them by position: 0 the table, 1
// the parent, 2 the field. Flags are read by name.
void CmdCreateObject::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"tableId", L"Table identifier which defines type of created object.");
    syntax.AddArgument(kScriptObject, false);
    syntax.AddArgumentDoc(L"parentObject", L"Object where the created object will be added to.");
    syntax.AddArgument(kScriptInt, false);
    syntax.AddArgumentDoc(L"field", L"Data field where the created object will be added to the parent object.");
    syntax.AddFlag(L"n", L"name", kScriptString, false);
    syntax.SetFlagDoc(L"n", L"The name of the newly created object.", L"", L"");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.AddReturnValue(L"object", L"The created object.");
    syntax.SetCategory(L"DataStructCmds", L"createObject");
}

bool CmdCreateObject::Run() {
    TScriptValue* value = nullptr;
    if (!GetArgument(0, &value) || !value) return false;
    m_table = value->GetInt();
    TTessarline* root = GetTessarline();
    // A table index that names no table would create nothing.
    if (!root || !root->GetTable(m_table)) {
        LogCommandError(wxString::Format(L"createObject failed: no table %d", m_table));
        return false;
    }
    // Without a parent argument the object goes into the game object. The id is kept, not the
    // reference, so that each Execute resolves the parent afresh.
    m_parent = GetArgument(1, &value) && value ? value->GetObject().GetRef() : root->GetGameObject().GetRef();
    TTesObjRef parent;
    ResolveCommandObject(m_parent, parent);
    // Without a field argument the field is looked up from the parent's table and the new object's
    // table. If none links the two, the command ends before it creates anything.
    if (GetArgument(2, &value) && value)
        m_field = value->GetInt();
    else if (!FindFieldLinkingTo(parent.GetRef().tableIndex, m_table, m_field))
        return false;
    TScriptValue* name = nullptr;
    // An empty name is left for Execute, which picks one that is free among the siblings at that
    // moment.
    m_name = GetFlagValue(L"name", &name) && name ? name->GetString() : wxString();
    m_flush = BoolFlag(*this, L"fl", false);
    m_inStore = false;
    SetCommandCaption(wxString::Format(CaptionFormat(L"CmdCreateObject%s%s").wc_str(),
                                       tr(SingularName(m_table)).wc_str(), ObjectIdCaption(m_parent).wc_str()));
    // Only an Execute called from Run has a script waiting for a result. A redo calls Execute with
    // the flag off, so nothing is pushed onto the Lua stack.
    m_fromRun = true;
    const bool done = Execute();
    m_fromRun = false;
    return done;
}

bool CmdCreateObject::Execute() {
    if (m_flush) DispatchLinkEvents();
    // Cleared before anything can fail, so that Undo does not act on an object from an earlier
    // run.
    m_created = TObjectId();
    TTesObjRef parent;
    if (!ResolveCommandObject(m_parent, parent)) {
        LogCommandError(wxString::Format(L"createObject failed: could not find parent object '(%d,%d)'",
                                         m_parent.tableIndex, m_parent.objectId));
        return false;
    }
    TTessarline* root = GetTessarline();
    TTesObjRef object;
    // After an undo the stored object is brought back instead of a new one being made. It keeps
    // its id, so later commands that recorded that id still find it.
    if (m_inStore) {
        if (!RemovalDelivered(m_stored)) return false;
        object = CreationStore()->RestoreObjects(m_stored, *root);
        if (object.IsEmpty()) return false;
        PostChildAdded(parent, m_field, object, true);
        m_stored = TObjectId();
        m_inStore = false;
    } else {
        if (m_name.IsEmpty()) m_name = MakeDefaultObjectName(parent, m_table, m_field);
        // Must be read before CreateObject, which takes an id; read later, the undo would leave
        // the project with a raised counter.
        m_nextIds = NextIds(*root);
        object = root->CreateObject(m_table, parent, m_field, false);
        if (object.IsEmpty()) return false;
        PostChildAdded(parent, m_field, object, true);
        object.SetName(TUtf8String(m_name));
    }
    m_created = object.GetRef();
    // The old selection is saved for Undo before the new object becomes the selected one.
    m_previousSelection = SelectedObject();
    SelectedObject() = m_created;
    if (m_fromRun) {
        LastCommandResult().SetObject(object);
        if (lua_State* L = EngineLuaState()) PushScriptValue(L, LastCommandResult());
    }
    return true;
}

bool CmdCreateObject::Undo() {
    // An object id of -1 means that there is nothing to undo: the command has not run, or has been
    // undone already.
    if (m_created.objectId == -1) {
        LogCommandError(L"Can't undo 'createObject', command has not yet been done.");
        return false;
    }
    TTesObjRef object;
    if (!ResolveCommandObject(m_created, object)) {
        LogCommandError(L"Can't undo 'createObject', object does not exist (anymore).");
        return false;
    }
    m_stored = m_created;
    // Stored while it is still whole in the project; the removal posted below would otherwise
    // leave the redo nothing to restore.
    CreationStore()->StoreObjects(object);
    m_inStore = true;
    PostObjectRemoval(object);
    RestoreNextIdsOnceRemoved(m_stored, m_nextIds);
    TTesObjRef previous;
    // The earlier selection may have been deleted meanwhile. That is only logged and the undo
    // still succeeds.
    if (ResolveCommandObject(m_previousSelection, previous))
        SelectedObject() = previous.GetRef();
    else if (GetLogLevel() >= 1)
        Log(1, L"Could not restore previously selected object.");
    if (m_flush) DispatchLinkEvents();
    m_created.objectId = -1;
    return true;
}

// While the created object is in the project the store has nothing of this command. After an undo
// it does, and with the command gone no redo can claim it.
void CmdCreateObject::OnDiscard() {
    if (m_inStore && CreationStore()) CreationStore()->DiscardStoredObjects(m_stored);
}

int CmdDeleteObject::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdDeleteObject>(), "deleteObject");
}

void CmdDeleteObject::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgumentDoc(L"object", L"Object to delete. The object is automatically removed from the parent.");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.SetCategory(L"DataStructCmds", L"deleteObject");
}

bool CmdDeleteObject::Run() {
    TScriptValue* value = nullptr;
    if (!GetArgument(0, &value) || !value) return false;
    m_object = value->GetObject().GetRef();
    m_flush = BoolFlag(*this, L"fl", false);
    SetCommandCaption(wxString::Format(CaptionFormat(L"CmdDeleteObject%s").wc_str(), ObjectIdCaption(m_object).wc_str()));
    return Execute();
}

// An object that is not there, and the game object (the root of all data),
// are refused: a command that deletes nothing must not become an undo step.
bool CmdDeleteObject::Execute() {
    if (m_flush) DispatchLinkEvents();
    TTessarline* root = GetTessarline();
    TTesObjRef object;
    // The index tests come before the lookup. The game object has table index -1, so it is turned
    // away here.
    if (!root || m_object.objectId < 0 || m_object.tableIndex < 0 || !root->LookupObject(m_object, object, true) ||
        object.IsEmpty()) {
        LogCommandError(L"deleteObject failed: could not find object '" + IdPairText(m_object) + L"'");
        return false;
    }
    DeletionStore()->StoreObjects(object);
    // Parent, field and place are read while the object is still linked, as the undo needs all
    // three.
    m_parent = object.GetParent().GetRef();
    m_parentField = object.GetParentField();
    TObjectVector siblings;
    object.GetParent().GetLinkObjects(m_parentField, 0, siblings);
    // Index in the list's stored order: deleting B from A, B, C records 1. Were the object not in
    // the list, this would be the list's size, that is, its end.
    m_place = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), object) - siblings.begin());
    m_stored = m_object;
    PostObjectRemoval(object);
    return true;
}

bool CmdDeleteObject::Undo() {
    // A set id in m_stored means that the deletion is in effect and the store holds the object.
    // Undo clears it, which also keeps OnDiscard from touching the store afterwards.
    if (m_stored.objectId == -1) {
        LogCommandError(L"Can't undo 'deleteObject', command has not yet been done.");
        return false;
    }
    if (!RemovalDelivered(m_stored)) return false;
    TTessarline* root = GetTessarline();
    TTesObjRef parent;
    if (!root->LookupObject(m_parent, parent, false)) {
        // Table index -1 with a valid object id stands for the game object, which is fetched
        // directly when the lookup does not yield it. An object that had no parent passes through
        // and is restored without a place in a list.
        if (m_parent.tableIndex == -1 && m_parent.objectId >= 0) {
            parent = root->GetGameObject();
        } else if (!m_parent.IsEmpty()) {
            LogCommandError(L"Can't undo 'deleteObject', parent-object doesn't exist (anymore).");
            return false;
        }
    }
    TTesObjRef object = DeletionStore()->RestoreObjects(m_stored, *root);
    if (object.IsEmpty()) return false;
    if (!parent.IsEmpty() && m_parentField > 0) {
        // Puts the link back at its recorded place. For B deleted from A, B, C that is place 1,
        // between A and C again.
        parent->MoveLinkTo(m_parentField, m_stored, m_place);
        PostChildAdded(parent, m_parentField, object, true);
    }
    TObjectVector referrers;
    std::vector<int32_t> fields;
    object.GetReferrers(referrers, fields);
    // Objects that link to the restored one are told that their field changed, each referrer
    // paired with the field at the same index. From 100 fields on, none of these notices is
    // posted.
    if (fields.size() < 100)
        for (size_t i = 0; i < referrers.size() && i < fields.size(); ++i) PostFieldChange(referrers[i], fields[i]);
    if (m_flush) DispatchLinkEvents();
    m_stored = TObjectId();
    return true;
}

void CmdDeleteObject::OnDiscard() {
    if (m_stored.objectId != -1 && DeletionStore()) DeletionStore()->DiscardStoredObjects(m_stored);
}

void RegisterCmdCreateObject() {
    RegisterEditorCommand("createObject", &CmdCreateObject::LuaEntry, &CmdCreateObject::DefineSyntax);
}

void RegisterCmdDeleteObject() {
    RegisterEditorCommand("deleteObject", &CmdDeleteObject::LuaEntry, &CmdDeleteObject::DefineSyntax);
}

// In a list, digits at the end of the requested name are dropped first, and the bare name is tried
// before any number. "Door12" becomes "Door" if that is free, otherwise "Door1", "Door2" and so
// on, even when "Door12" itself is unused. In a field that is not a list the name is returned
// unchanged.
wxString MakeUniqueObjectName(const TTesObjRef& parent, int32_t fieldId, const wxString& requested) {
    if (parent.GetFieldType(fieldId) != kLinkList) return requested;
    std::string base = requested.ToUtf8();
    while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
    TObjectVector siblings;
    parent.GetLinkObjects(fieldId, 0, siblings);
    std::string candidate = base;
    for (int counter = 0;;) {
        bool taken = false;
        for (const TTesObjRef& sibling : siblings)
            if (candidate == sibling.GetName().c_str()) taken = true;
        if (!taken) return wxString::FromStdString(candidate);
        candidate = base + std::to_string(++counter);
    }
}

int CmdDuplicateObject::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdDuplicateObject>(), "duplicateObject");
}

void CmdDuplicateObject::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgumentDoc(L"object", L"Object to duplicate.");
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgumentDoc(L"name", L"Name of new duplicated object.");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.AddReturnValue(L"object", L"newly created duplicated object.");
    syntax.SetCategory(L"DataStructCmds", L"duplicateObject");
}

bool CmdDuplicateObject::Run() {
    TScriptValue* source = nullptr;
    TScriptValue* name = nullptr;
    if (!GetArgument(0, &source) || !GetArgument(1, &name) || !source || !name) return false;
    m_source = source->GetObject().GetRef();
    m_name = name->GetString();
    m_flush = BoolFlag(*this, L"fl", false);
    m_inStore = false;
    SetCommandCaption(
        wxString::Format(CaptionFormat(L"CmdDuplicateObject%s").wc_str(), ObjectIdCaption(m_source).wc_str()));
    m_fromRun = true;
    const bool done = Execute();
    m_fromRun = false;
    return done;
}

// A source that is not there copies nothing and is refused, so that no
// undo step stands for it.
bool CmdDuplicateObject::Execute() {
    if (m_flush) DispatchLinkEvents();
    m_created = TObjectId();
    TTesObjRef source;
    // The negative table index refuses the game object even where it can be resolved.
    if (!ResolveLinkedObject(m_source, source, false) || m_source.tableIndex < 0) {
        LogCommandError(L"duplicateObject failed: could not find object '" + IdPairText(m_source) + L"'");
        return false;
    }
    TTessarline* root = GetTessarline();
    // Parent and field are read from the source on every run, so a redo follows the source to
    // where it is now.
    const TTesObjRef parent = source.GetParent();
    const int32_t field = source.GetParentField();
    TTesObjRef copy;
    if (m_inStore) {
        if (!RemovalDelivered(m_stored)) return false;
        copy = CreationStore()->RestoreObjects(m_stored, *root);
        if (copy.IsEmpty()) return false;
        // Comes after RestoreObjects, because the recorded order includes the copy, and ids that
        // are not in the data are skipped.
        RestoreOrder(m_orderAfter);
        TObjectVector stored;
        parent.GetLinkObjects(field, 0, stored);
        const auto at = std::find(stored.begin(), stored.end(), source) - stored.begin();
        parent->MoveLinkTo(field, copy.GetRef(), static_cast<size_t>(at) + 1);
        PostChildAdded(parent, field, copy, true);
        m_stored = TObjectId();
        m_inStore = false;
    } else {
        // Taken before the copy exists, so that Undo can give the siblings the sort indexes they
        // had.
        m_orderBefore = OrderOf(parent, field);
        const int32_t table = source.GetRef().tableIndex;
        // Objects of tables 7 and 8 keep the requested name even if a sibling has it.
        if (table != 7 && table != 8) m_name = MakeUniqueObjectName(parent, field, m_name);
        m_nextIds = NextIds(*root);
        if (!DuplicateObjectTree(source, m_name, copy)) {
            LogCommandError(L"Can't duplicate object \"" + source.GetName().ToWx() + L"\".");
            return false;
        }
        // Right after its source, in the list and in the order of the list.
        TObjectVector sorted;
        parent.GetLinkObjects(field, 1, sorted);
        const auto place = [&sorted](const TTesObjRef& o) { return std::find(sorted.begin(), sorted.end(), o) - sorted.begin(); };
        // Counts the single steps up that bring the copy directly behind its source. With the
        // source at 1 and the copy at 4, that is 4 - 1 - 1 = 2 steps, to position 2. If it is
        // there already the loop does not run.
        for (auto steps = place(copy) - place(source) - 1; steps > 0; --steps) copy.Reorder(0);
        TObjectVector stored;
        parent.GetLinkObjects(field, 0, stored);
        const auto at = std::find(stored.begin(), stored.end(), source) - stored.begin();
        // The stored list is separate from the sort order, so the link is moved as well, to the
        // index after the source.
        parent->MoveLinkTo(field, copy.GetRef(), static_cast<size_t>(at) + 1);
        // Recorded once both moves are done; a redo applies these numbers instead of repeating the
        // steps.
        m_orderAfter = OrderOf(parent, field);
    }
    m_created = copy.GetRef();
    m_previousSelection = SelectedObject();
    SelectedObject() = m_created;
    if (m_fromRun) {
        LastCommandResult().SetObject(copy);
        if (lua_State* L = EngineLuaState()) PushScriptValue(L, LastCommandResult());
    }
    return true;
}

bool CmdDuplicateObject::Undo() {
    if (m_created.objectId == -1) {
        LogCommandError(L"Can't undo 'duplicateObject', command has not yet been done.");
        return false;
    }
    TTesObjRef copy;
    if (!ResolveCommandObject(m_created, copy)) {
        LogCommandError(L"Can't undo 'duplicateObject', object does not exist (anymore).");
        return false;
    }
    m_stored = m_created;
    CreationStore()->StoreObjects(copy);
    m_inStore = true;
    PostObjectRemoval(copy);
    RestoreNextIdsOnceRemoved(m_stored, m_nextIds);
    // The moves changed sort indexes of siblings too, so taking the copy out is not enough to get
    // the old order back.
    RestoreOrder(m_orderBefore);
    TTesObjRef previous;
    if (ResolveCommandObject(m_previousSelection, previous))
        SelectedObject() = previous.GetRef();
    else if (GetLogLevel() >= 1)
        Log(1, L"Could not restore previously selected object.");
    if (m_flush) DispatchLinkEvents();
    m_created.objectId = -1;
    return true;
}

void CmdDuplicateObject::OnDiscard() {
    if (m_inStore && CreationStore()) CreationStore()->DiscardStoredObjects(m_stored);
}

void RegisterCmdDuplicateObject() {
    RegisterEditorCommand("duplicateObject", &CmdDuplicateObject::LuaEntry, &CmdDuplicateObject::DefineSyntax);
}
