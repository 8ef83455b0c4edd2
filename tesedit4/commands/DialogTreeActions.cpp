/*
 * Translates actions on the dialog tree into edit commands, grouped where one action takes
 * several. An action on a part works on the dialog linked from it, and adding or pasting makes
 * that dialog first when there is none. If the rest of such an action then fails, the creation is
 * undone and removed from the queue. Actions that change the order or number of parts finish by
 * renumbering the dialog that holds them, apart from adding, which labels just the new part.
 */
#include "commands/DialogTreeActions.h"

#include <algorithm>

#include "commands/CommandGroup.h"
#include "commands/FilledCaption.h"
#include "commands/GeneratedNames.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSDialog.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "datalayer/LinkNotifications.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

// The caption goes to the command, and names the step when the step reads
// as that command.
bool Run(const TEditCommand& command, const wxString& caption) {
    CommandGroup named(caption);
    return command.Run();
}

bool Rename(const TTesObjRef& object, const wxString& name, const wxString& caption) {
    return Run(TEditCommand::SetName(object, name), caption);
}

bool IsDialog(const TTesObjRef& object) { return object.GetRef().tableIndex == eDialogs; }

// Empty for anything that is not a dialog part, and for a part with no next dialog; callers treat
// both alike.
TTesObjRef NextDialog(const TTesObjRef& object) {
    if (object.GetRef().tableIndex != eDialogParts) return TTesObjRef();
    return object.GetLink(xn::DialogPartNextDialog);
}

// The dialog is created below the part in its next-dialog field, which is where NextDialog looks
// for it afterwards.
bool CreateNextDialog(const TTesObjRef& part, const wxString& caption, TTesObjRef& dialog) {
    CommandGroup named(caption);
    dialog = TEditCommand::CreateObject(eDialogs, part, xn::DialogPartNextDialog).RunForObject();
    return !dialog.IsEmpty();
}

// The current command, undone and dropped: it was the start of a step whose
// rest failed.
void TakeBackCurrent() {
    TCommandQueue* queue = CommandQueue();
    if (!queue || queue->CurrentIndex() < 0) return;
    const size_t index = static_cast<size_t>(queue->CurrentIndex());
    // Undo only posts the removal and the dispatch carries it out. Taking the command off the
    // queue last means it can't be redone.
    if (TCommand* command = queue->CommandAt(index)) command->Undo();
    DispatchLinkEvents();
    queue->Remove(index);
}

} // namespace

// The target is the dialog itself, the part's next dialog, or a next dialog made here. The caption
// names the dialog in the first two cases, but the part in the third, as the new dialog has not
// been given its name yet.
void OnAddDialogPart(const TTesObjRef& object) {
    CommandGroup group;
    TTesObjRef target;
    wxString caption;
    bool made = false;
    if (IsDialog(object)) {
        target = object;
        caption = FilledCaption("CmdDialogPartAdded%s", object.GetName().ToWx());
    } else if (!NextDialog(object).IsEmpty()) {
        target = NextDialog(object);
        caption = FilledCaption("CmdDialogPartAdded2%s", target.GetName().ToWx());
    } else {
        if (!CreateNextDialog(object, wxString(), target)) return;
        caption = FilledCaption("CmdDialogPartAdded2%s", object.GetName().ToWx());
        made = true;
    }
    const TTesObjRef part =
        TEditCommand::CreateObject(eDialogParts, target, xn::DialogDialogParts, true).RunForObject();
    if (part.IsEmpty()) {
        // Only a dialog made by this call is taken back; one that was there before stays.
        if (made) TakeBackCurrent();
        return;
    }
    const wxString label = GetDialogPartLabel(part);
    // A new dialog takes the name of the part that leads to it, which OnRenameDialogPart later
    // keeps in step.
    if (made) Rename(target, object.GetName().ToWx(), wxString());
    Rename(part, label, caption);
}

void OnDeleteDialogPart(const TTesObjRef& part) {
    // The parent, the caption and the id are all read before the delete, while the part can still
    // be asked for them.
    const TTesObjRef dialog = part.GetParent();
    const wxString caption = FilledCaption("CmdDialogPartDeleted%s", part.GetName().ToWx());
    // The dialog goes along when this was its only part and it hangs below another part. A dialog
    // with some other parent stays, even without parts.
    const bool dialogGoes =
        dialog.GetListCount(xn::DialogDialogParts) == 1 && dialog.GetParent().GetRef().tableIndex == eDialogParts;
    const TObjectId deleted = part.GetRef();
    CommandGroup group;
    if (!Run(TEditCommand::DeleteObject(part), caption)) return;
    if (dialogGoes) {
        // The part leaves the data first, so the dialog is stored without it.
        DispatchLinkEvents();
        TEditCommand::DeleteObject(dialog).Run();
        return;
    }
    // No events were dispatched on this path, so the id of the deleted part is handed over for the
    // renumbering to tell it from those that remain.
    RenumberDialogParts(dialog, deleted);
}

void OnRenameDialogPart(const TTesObjRef& object, const wxString& name) {
    const TTesObjRef next = NextDialog(object);
    if (next.IsEmpty()) {
        Rename(object, name, wxString());
        return;
    }
    CommandGroup group;
    // The next dialog follows only when the part itself took the name, so a refused rename leaves
    // both as they were.
    if (Rename(object, name, wxString())) Rename(next, name, wxString());
}

void OnMoveDialogPart(const TTesObjRef& object, bool up) {
    const TTesObjRef parent = object.GetParent();
    TObjectVector siblings;
    parent.GetLinkObjects(object.GetParentField(), 1, siblings);
    auto at = std::find(siblings.begin(), siblings.end(), object);
    // The first part can't go up nor the last one down; with a single part both directions end
    // here, before a group is opened.
    if (at == siblings.end() || (up && at == siblings.begin()) || (!up && at + 1 == siblings.end())) return;
    const wxString caption =
        FilledCaption(up ? "CmdChangeOrderUp%s" : "CmdChangeOrderDown%s", object.GetName().ToWx());
    CommandGroup group;
    if (!Run(TEditCommand::ChangeOrder(object, up), caption)) return;
    RenumberDialogParts(parent, TObjectId());
}

void OnPasteDialogParts(const TTesObjRef& object) {
    const wxString caption = FilledCaption("CmdPasteObjects%s", object.GetName().ToWx());
    TTesObjRef target = IsDialog(object) ? object : NextDialog(object);
    CommandGroup group;
    wxString pasteCaption = caption;
    bool made = false;
    if (target.IsEmpty()) {
        if (!CreateNextDialog(object, caption, target)) return;
        target.SetName(object.GetName());
        // The caption has already gone to the creation of the dialog, so the paste gets an empty
        // one.
        pasteCaption = wxString();
        made = true;
    }
    if (!Run(TEditCommand::PasteObjects(eDialogParts, target, xn::DialogDialogParts), pasteCaption)) {
        if (made) TakeBackCurrent();
        return;
    }
    // Runs over the whole target, as the pasted parts join any that were already there.
    RenumberDialogParts(target, TObjectId());
}
