#include "commands/DialogTreeActions.h"

#include <algorithm>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSDialog.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/GeneratedNames.h"
#include "datalayer/LinkNotifications.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TScriptValue.h"

namespace {

wxString IdText(const TTesObjRef& object) { return FormatIdPair(object.GetRef()); }

wxString Caption(const char* key, const wxString& name) {
    std::string text = tr(key);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name.ToUtf8());
    return wxString::FromStdString(text);
}

bool Run(const wxString& command, int32_t mark, const wxString& caption, TTesObjRef* created = nullptr) {
    TScriptValue* result = nullptr;
    if (!ExecuteCommandString(command, created ? &result : nullptr, mark, caption)) return false;
    if (created) *created = result ? result->GetObject() : TTesObjRef();
    return true;
}

bool Rename(const TTesObjRef& object, const wxString& name, int32_t mark, const wxString& caption) {
    return Run(L"setName('" + IdText(object) + L"'," + QuoteLuaString(name) + L")", mark, caption);
}

bool IsDialog(const TTesObjRef& object) { return object.GetRef().tableIndex == eDialogs; }

TTesObjRef NextDialog(const TTesObjRef& object) {
    if (object.GetRef().tableIndex != eDialogParts) return TTesObjRef();
    return object.GetLink(xn::DialogPartNextDialog);
}

bool CreateNextDialog(const TTesObjRef& part, const wxString& caption, TTesObjRef& dialog) {
    return Run(L"createObject(eDialogs,'" + IdText(part) + L"',VDialogPartNextDialog)", kMarkGroupStart, caption,
               &dialog) &&
           !dialog.IsEmpty();
}

// The current command, undone and dropped: it was the open start of a group
// whose rest failed.
void TakeBackCurrent() {
    TCommandQueue* queue = CommandQueue();
    if (!queue || queue->CurrentIndex() < 0) return;
    const size_t index = static_cast<size_t>(queue->CurrentIndex());
    if (TCommand* command = queue->CommandAt(index)) command->Undo();
    DispatchLinkEvents();
    queue->Remove(index);
}

} // namespace

void OnAddDialogPart(const TTesObjRef& object) {
    TTesObjRef target;
    wxString caption;
    int32_t mark = kMarkGroupStart;
    bool made = false;
    if (IsDialog(object)) {
        target = object;
        caption = Caption("CmdDialogPartAdded%s", object.GetName().ToWx());
    } else if (!NextDialog(object).IsEmpty()) {
        target = NextDialog(object);
        caption = Caption("CmdDialogPartAdded2%s", target.GetName().ToWx());
    } else {
        if (!CreateNextDialog(object, wxString(), target)) return;
        caption = Caption("CmdDialogPartAdded2%s", object.GetName().ToWx());
        mark = kMarkNone;
        made = true;
    }
    TTesObjRef part;
    if (!Run(L"createObject(eDialogParts,'" + IdText(target) + L"',VDialogDialogParts,{flags=1,flush=true})", mark,
             wxString(), &part) ||
        part.IsEmpty()) {
        if (made) TakeBackCurrent();
        return;
    }
    const wxString label = GetDialogPartLabel(part);
    if (made) Rename(target, object.GetName().ToWx(), kMarkNone, wxString());
    Rename(part, label, kMarkGroupEnd, caption);
}

void OnDeleteDialogPart(const TTesObjRef& part) {
    const TTesObjRef dialog = part.GetParent();
    const wxString caption = Caption("CmdDialogPartDeleted%s", part.GetName().ToWx());
    const bool dialogGoes =
        dialog.GetListCount(xn::DialogDialogParts) == 1 && dialog.GetParent().GetRef().tableIndex == eDialogParts;
    const TObjectId deleted = part.GetRef();
    if (!Run(L"deleteObject('" + IdText(part) + L"')", kMarkGroupStart, caption)) return;
    if (dialogGoes) {
        // The part leaves the data first, so the dialog is stored without it.
        DispatchLinkEvents();
        Run(L"deleteObject('" + IdText(dialog) + L"')", kMarkGroupEnd, wxString());
        return;
    }
    RenumberDialogParts(dialog, deleted);
    CloseCommandGroup();
}

void OnRenameDialogPart(const TTesObjRef& object, const wxString& name) {
    const TTesObjRef next = NextDialog(object);
    if (next.IsEmpty()) {
        Rename(object, name, kMarkNone, wxString());
        return;
    }
    if (Rename(object, name, kMarkGroupStart, wxString())) Rename(next, name, kMarkGroupEnd, wxString());
}

void OnMoveDialogPart(const TTesObjRef& object, bool up) {
    const TTesObjRef parent = object.GetParent();
    TObjectVector siblings;
    parent.GetLinkObjects(object.GetParentField(), 1, siblings);
    auto at = std::find(siblings.begin(), siblings.end(), object);
    if (at == siblings.end() || (up && at == siblings.begin()) || (!up && at + 1 == siblings.end())) return;
    const wxString caption = Caption(up ? "CmdChangeOrderUp%s" : "CmdChangeOrderDown%s", object.GetName().ToWx());
    if (!Run(wxString(L"changeOrder('") + (up ? L"up" : L"down") + L"','" + IdText(object) + L"')", kMarkGroupStart,
             caption))
        return;
    RenumberDialogParts(parent, TObjectId());
    CloseCommandGroup();
}

void OnPasteDialogParts(const TTesObjRef& object) {
    const wxString caption = Caption("CmdPasteObjects%s", object.GetName().ToWx());
    TTesObjRef target = IsDialog(object) ? object : NextDialog(object);
    int32_t mark = kMarkGroupStart;
    wxString pasteCaption = caption;
    bool made = false;
    if (target.IsEmpty()) {
        if (!CreateNextDialog(object, caption, target)) return;
        target.SetName(object.GetName());
        mark = kMarkNone;
        pasteCaption = wxString();
        made = true;
    }
    if (!Run(L"pasteObjects(eDialogParts,'" + IdText(target) + L"',VDialogDialogParts)", mark, pasteCaption)) {
        if (made) TakeBackCurrent();
        return;
    }
    RenumberDialogParts(target, TObjectId());
    CloseCommandGroup();
}
