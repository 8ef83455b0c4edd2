// The list's entries on the main frame's context menu: copy, paste and
// duplicate of the selection, disabling actions, and the object archives.

#include "objectlists/ContextMenuEntries.h"
#include "objectlists/TesObjListCtrl.h"

#include "application/MainFrame.h"
#include "commands/CommandGroup.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditCommand.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

namespace {

// One undo step for the whole selection.
void SetActionsDisabled(const std::vector<TTesObjRef>& actions, bool disabled) {
    {
        // The inner block destroys the group once the last command has run, so DispatchLinkEvents
        // below sends the link events with the group already closed.
        CommandGroup group;
        for (const TTesObjRef& action : actions)
            TEditCommand::SetValue(action, xn::ActionDisabled, TCommandValue::Bool(disabled)).Run();
    }
    DispatchLinkEvents();
}

} // namespace

// Writes the object argument only when the current row holds an object; otherwise the caller's
// value stands. The lambdas ask for the selection when an entry is picked, not when the menu is
// built, so they act on what is selected by then.
void TesObjListCtrl::AddObjectMenuEntries(Menu& menu, TTesObjRef& object) {
    AddGuardedEntry(menu, "#Copy", alive, [this] { CopySelected(); });
    AddGuardedEntry(menu, "#Paste", alive, [this] { Paste(); });
    AddGuardedEntry(menu, "#Duplicate", alive, [this] { Duplicate(); });
    const TTesObjRef current = GetObjectAt(currentIndex);
    if (!current.IsEmpty()) {
        object = current;
        // The current row's table alone decides whether these two entries appear, yet picking one
        // sets the flag on every selected object.
        if (current.GetRef().tableIndex == eActions) {
            AddGuardedEntry(menu, "#Disable", alive, [this] { SetActionsDisabled(GetSelectedObjects(), true); });
            AddGuardedEntry(menu, "#Enable", alive, [this] { SetActionsDisabled(GetSelectedObjects(), false); });
        }
    }
    AddGuardedEntry(menu, "#Export", alive, [this] {
        if (MainFrame() != nullptr) MainFrame()->ExportObjectsToArchive(GetSelectedObjects());
    });
    AddGuardedEntry(menu, "#Import", alive, [this] { ImportFromArchive(); });
    if (RelocateDialogMaker())
        AddGuardedEntry(menu, "#Relocate", alive,
                        [this] { ShowBatchDialog(RelocateDialogMaker(), GetSelectedObjects(), GetBaseContainer()); });
    if (RenameDialogMaker())
        AddGuardedEntry(menu, "#BatchRename", alive, [this] {
            // The names shown are the list's own: every row is read again.
            ShowBatchDialog(RenameDialogMaker(), GetSelectedObjects(), GetBaseContainer(),
                            [guard = std::weak_ptr<bool>(alive), this] {
                                // If the list is gone when this runs, the weak pointer has expired
                                // and the captured this is left alone.
                                if (!guard.expired()) Refresh(true, -1);
                            });
        });
}

void TesObjListCtrl::AddEmptyPlaceMenuEntries(Menu& menu) {
    AddGuardedEntry(menu, "#Paste", alive, [this] { Paste(); });
    AddGuardedEntry(menu, "#Import", alive, [this] { ImportFromArchive(); });
}

void TesObjListCtrl::ImportFromArchive() {
    // Without a main frame the import does nothing. The archive's text comes back through
    // PasteFromString, tied to alive by GuardedPaste because the list may be closed by then.
    if (MainFrame() == nullptr) return;
    MainFrame()->ImportObjectsFromArchive(
        GuardedPaste(alive, [this](const wxString& text) { return PasteFromString(text); }));
}
