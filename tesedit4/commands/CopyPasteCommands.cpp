/*
 * Turns objects into text for the clipboard and text back into objects under a parent's field. For
 * a paste, Run reads the arguments once, while Execute serves both the first paste and the redo,
 * told apart by m_inStore. Undo moves the pasted objects into the creation store. m_pasted and
 * m_stored name the same objects on either side of that move: Undo empties the first and fills the
 * second, a redo does the reverse. Removals are only posted, so link events are dispatched before
 * the code relies on objects being gone.
 */
#include "commands/CopyPasteCommands.h"

#include <memory>

#include "commands/CommandSupport.h"
#include "commands/EditorCommands.h"
#include "commands/FieldValues.h"
#include "commands/ObjectCommands.h"
#include "data/schema/ClipboardOperations.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/store/TTable.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/NotifyingOperations.h"
#include "lua/CommandTable.h"
#include "lua/LuaState.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Clipboard.h"

namespace {

// One instance for the whole program, built on first use, so it can be set from any start-up code
// without depending on the order of static initialisation.
TClipboardText& ClipboardText() {
    static TClipboardText clipboard;
    return clipboard;
}

// put and get are tested separately: with only put set, text is written to the replacement but
// still read from the desktop's clipboard.
bool PutText(const wxString& text) {
    if (ClipboardText().put) return ClipboardText().put(text);
    return TClipboard().SetText(text);
}

bool GetText(wxString& text) {
    if (ClipboardText().get) return ClipboardText().get(text);
    return TClipboard().GetText(text);
}

// The position in the list is the table number. A missing table gets a 0 to keep the later ones in
// place, and without a project the list is empty.
std::vector<int32_t> TableNextIds() {
    std::vector<int32_t> ids;
    const TTessarline* root = GetTessarline();
    for (int32_t table = 0; root && table < TTessarline::kTableCount; ++table)
        ids.push_back(root->GetTable(table) ? root->GetTable(table)->GetNextId() : 0);
    return ids;
}

// Counterpart of TableNextIds: writes each entry back to the table of its index and skips tables
// that do not exist.
void PutBackNextIds(const std::vector<int32_t>& ids) {
    const TTessarline* root = GetTessarline();
    for (size_t table = 0; root && table < ids.size(); ++table)
        if (TTable* t = root->GetTable(static_cast<int32_t>(table))) t->SetNextId(ids[table]);
}

// The text argument, when present, shifts those after it: parentObject moves from index 1 to 2 and
// field from 2 to 3. Run follows the same order with its running index, so both must change
// together.
void DefinePasteSyntax(TCommandSyntax& syntax, bool fromString, const wchar_t* name) {
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"tableId", L"Table identifier of the pasted objects.");
    if (fromString) {
        syntax.AddArgument(kScriptString, true);
        syntax.AddArgumentDoc(L"xml", L"The object text to paste.");
    }
    syntax.AddArgument(kScriptObject, false);
    syntax.AddArgumentDoc(L"parentObject", L"Object where the pasted objects will be added to.");
    syntax.AddArgument(kScriptInt, false);
    syntax.AddArgumentDoc(L"field", L"Data field where the pasted objects will be added to the parent object.");
    syntax.AddFlag(L"fl", L"flush", kScriptBool, false);
    syntax.SetFlagDoc(L"fl", L"If true then the pending notifications will be flushed immediately.", L"", L"");
    syntax.AddReturnValue(L"objects", L"The newly created pasted objects.");
    syntax.SetCategory(L"DataStructCmds", name);
}

} // namespace

void SetClipboardText(TClipboardText clipboard) { ClipboardText() = std::move(clipboard); }
bool WriteTextValue(const wxString& text) {
    return PutText(text);
}
bool GetClipboardText(wxString& text) { return GetText(text); }

int CmdCopyObjects::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdCopyObjects>(), "copyObjects");
}

void CmdCopyObjects::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptObjectList, true);
    syntax.AddArgumentDoc(L"objects", L"The objects to copy.");
    syntax.SetCategory(L"DataStructCmds", L"copyObjects");
}

bool CmdCopyObjects::Run() {
    TScriptValue* value = nullptr;
    if (!GetArgument(0, &value) || !value) return false;
    // Converted in place, so that a script may pass a list of strings where objects are expected.
    if (value->Kind() == kScriptStringList) value->StringListToObjectList();
    const wxString text = CopyObjectsToText(value->GetObjectList());
    // An empty text counts as a failure and never reaches PutText, so the clipboard keeps what it
    // held.
    if (text.IsEmpty() || !PutText(text)) {
        LogCommandError(L"Can't copy objects.");
        return false;
    }
    return true;
}

int CmdPasteObjects::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdPasteObjects>(false), "pasteObjects");
}
void CmdPasteObjects::DefineSyntax(TCommandSyntax& syntax) { DefinePasteSyntax(syntax, false, L"pasteObjects"); }

// Hides the entry of the base class, which would build the command that reads the clipboard and
// expects no text argument.
int CmdPasteObjectsFromString::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdPasteObjectsFromString>(), "pasteObjectsFromString");
}
void CmdPasteObjectsFromString::DefineSyntax(TCommandSyntax& syntax) {
    DefinePasteSyntax(syntax, true, L"pasteObjectsFromString");
}

bool CmdPasteObjects::Run() {
    size_t next = 0;
    TScriptValue* value = nullptr;
    if (!GetArgument(next++, &value) || !value) return false;
    m_table = value->GetInt();
    if (m_fromString) {
        if (!GetArgument(next++, &value) || !value) return false;
        m_text = value->GetString();
        // Inside a Lua long bracket the text writes "]]" this way.
        m_text.Replace(L"_\\]\\]_", L"]]");
    }
    TTessarline* root = GetTessarline();
    if (!root) return false;
    // Without a parent argument the paste goes to the game object. Only the id is kept, and
    // Execute resolves it anew each time it runs.
    m_parent = GetArgument(next, &value) && value ? value->GetObject().GetRef() : root->GetGameObject().GetRef();
    // Advanced whether or not a parent was given, so the field is still looked for at its own
    // index.
    ++next;
    TTesObjRef parent;
    ResolveCommandObject(m_parent, parent);
    // Without a field argument the field is found from the parent's table and the pasted table; if
    // none links the two, the command ends here.
    if (GetArgument(next, &value) && value)
        m_field = value->GetInt();
    else if (!FindFieldLinkingTo(parent.GetRef().tableIndex, m_table, m_field))
        return false;
    m_flush = BoolFlag(*this, L"fl", false);
    m_inStore = false;
    SetCommandCaption(
        wxString::Format(CaptionFormat(L"CmdPasteObjects%s").wc_str(), ObjectIdCaption(m_parent).wc_str()));
    // True only around this call, so an Execute that does not come from Run, such as a redo,
    // leaves the last result and the Lua stack alone.
    m_fromRun = true;
    const bool done = Execute();
    m_fromRun = false;
    return done;
}

bool CmdPasteObjects::Execute() {
    if (m_flush) DispatchLinkEvents();
    m_pasted.clear();
    TTesObjRef parent;
    if (!ResolveCommandObject(m_parent, parent)) {
        LogCommandError(wxString::Format(L"%s failed: could not find parent object '(%d,%d)'", Name(),
                                         m_parent.tableIndex, m_parent.objectId));
        return false;
    }
    TTessarline* root = GetTessarline();
    TObjectVector objects;
    if (m_inStore) {
        // Undo may have left removals pending. They have to be through before the objects return,
        // and an id that is still found after this stops the redo with nothing changed.
        DispatchLinkEvents();
        for (const TObjectId& id : m_stored)
            if (root->FindObject(id)) {
                LogCommandError(L"The objects of " + IdPairText(id) + L" are still being removed, nothing changed.");
                return false;
            }
        // All or nothing, like the undo: a redo that brought back only some
        // of the paste would be reported done with objects missing.
        for (const TObjectId& id : m_stored)
            if (!CreationStore()->HoldsStoredObjects(id)) {
                LogCommandError(L"The stored copy of " + IdPairText(id) + L" is missing, nothing changed.");
                return false;
            }
        for (const TObjectId& id : m_stored) {
            TTesObjRef object = CreationStore()->RestoreObjects(id, *root);
            if (object.IsEmpty()) continue;
            // The store brings the object back; this announces it as a child of the parent's field
            // again.
            PostChildAdded(parent, m_field, object, true);
            objects.push_back(object);
        }
        // Emptied so that the next Undo fills it afresh, and the flag is cleared so that OnDiscard
        // no longer drops copies for this paste.
        m_stored.clear();
        m_inStore = false;
    } else {
        wxString text = m_text;
        if (!m_fromString && !GetText(text)) return false;
        // Taken just before the paste, and only on the first run, since this is the state Undo
        // goes back to.
        m_nextIds = TableNextIds();
        if (!PasteObjectsIntoField(parent, m_field, text, objects)) return false;
        for (const TTesObjRef& object : objects) {
            // Each pasted object gets a name made unique within the parent's field, except when
            // the call's table is 7 or 8: those keep the name they came with.
            if (m_table != 7 && m_table != 8) {
                TTesObjRef pasted = object;
                pasted.SetName(TUtf8String(MakeUniqueObjectName(parent, m_field, object.GetName().ToWx())));
            }
        }
    }
    // Both branches end here, so Undo finds the ids of a first paste and of a redo in the same
    // place.
    for (const TTesObjRef& object : objects) m_pasted.push_back(object.GetRef());
    if (m_fromRun) {
        LastCommandResult().SetObjectList(objects);
        if (lua_State* L = EngineLuaState()) PushScriptValue(L, LastCommandResult());
    }
    return true;
}

// All or nothing: every pasted object is looked for before any is taken
// out, so a failed undo leaves the paste whole.
bool CmdPasteObjects::Undo() {
    // Empty before the first successful Execute and again after an Undo, so a second Undo in a row
    // is refused.
    if (m_pasted.empty()) {
        LogCommandError(wxString(L"Can't undo '") + Name() + L"', command has not yet been done.");
        return false;
    }
    TTessarline* root = GetTessarline();
    TObjectVector objects;
    for (const TObjectId& id : m_pasted) {
        TTesObjRef object;
        if (id.objectId < 0 || id.tableIndex < 0 || !root->LookupObject(id, object, true)) {
            LogCommandError(wxString(L"Can't undo '") + Name() + L"', object does not exist (anymore).");
            return false;
        }
        objects.push_back(object);
    }
    for (const TTesObjRef& object : objects) {
        // The copy has to be stored before the removal is posted, while the object is still whole
        // in the data.
        CreationStore()->StoreObjects(object);
        m_stored.push_back(object.GetRef());
        PostObjectRemoval(object);
    }
    m_inStore = true;
    // Carries out the removals posted above, so that the check below sees their effect.
    DispatchLinkEvents();
    bool removed = true;
    // The id counters go back only when every object is gone; otherwise an id still in use could
    // be given out twice. If the next id was 10 and the paste took 10 and 11, a full undo sets it
    // from 12 back to 10.
    for (const TObjectId& id : m_stored) removed = removed && !root->FindObject(id);
    if (removed) PutBackNextIds(m_nextIds);
    m_pasted.clear();
    return true;
}

void CmdPasteObjects::OnDiscard() {
    // Only an undone paste has copies in the creation store. While its objects are in the data
    // there is nothing to drop, and the store itself may be absent.
    if (!m_inStore || !CreationStore()) return;
    for (const TObjectId& id : m_stored) CreationStore()->DiscardStoredObjects(id);
}

void RegisterCmdCopyObjects() {
    RegisterEditorCommand("copyObjects", &CmdCopyObjects::LuaEntry, &CmdCopyObjects::DefineSyntax);
}
void RegisterCmdPasteObjects() {
    RegisterEditorCommand("pasteObjects", &CmdPasteObjects::LuaEntry, &CmdPasteObjects::DefineSyntax);
}
void RegisterCmdPasteObjectsFromString() {
    RegisterEditorCommand("pasteObjectsFromString", &CmdPasteObjectsFromString::LuaEntry,
                          &CmdPasteObjectsFromString::DefineSyntax);
}
