// The tree's entries on the main frame's context menu: its own add, delete,
// copy, paste and duplicate, and in the audio workspace the object archives
// and the lock of a bus's order.

#include "objectlists/ContextMenuEntries.h"
#include "objectlists/TesObjTreeCtrl.h"

#include "application/MainFrame.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditCommand.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"

namespace {

constexpr int32_t kAudioWorkspace = 37;

// A command like every other edit, so that the lock can be undone.
void SetBusLocked(const TTesObjRef& bus, bool locked) {
    TEditCommand::SetValue(bus, xn::AudioBusLocked, TCommandValue::Bool(locked)).Run();
    DispatchLinkEvents();
}

} // namespace

void TesObjTreeCtrl::AddObjectMenuEntries(Menu& menu, TTesObjRef&) {
    AddGuardedEntry(menu, "#AddItem", alive, [this] { OnAdd(); });
    AddGuardedEntry(menu, "#DelObject", alive, [this] { OnDelete(); });
    AddGuardedEntry(menu, "#Copy", alive, [this] { OnCopy(); });
    AddGuardedEntry(menu, "#Paste", alive, [this] { OnPaste(); });
    AddGuardedEntry(menu, "#Duplicate", alive, [this] { OnDuplicate(); });
    if (RelocateDialogMaker())
        AddGuardedEntry(menu, "#Relocate", alive, [this] {
            const TTesObjRef selected = GetSelectedObject();
            if (!selected.IsEmpty()) ShowBatchDialog(RelocateDialogMaker(), {selected}, GetBaseContainer());
        });
    if (CurrentWorkspace() != kAudioWorkspace || rootObject.IsEmpty()) return;
    AddGuardedEntry(menu, "#Import", alive, [this] { ImportFromArchive(); });
    const TTesObjRef bound = rootObject;
    if (bound.GetRef().objectId >= 0)
        AddGuardedEntry(menu, "#Export", alive, [bound] {
            if (MainFrame() != nullptr) MainFrame()->ExportObjectsToArchive({bound});
        });
    if (bound.GetRef().tableIndex != eAudioBusses) return;
    const bool locked = bound.GetBool(xn::AudioBusLocked);
    AddGuardedEntry(menu, locked ? "#UnlockOrder" : "#LockOrder", alive, [bound, locked] { SetBusLocked(bound, !locked); });
}

void TesObjTreeCtrl::AddEmptyPlaceMenuEntries(Menu& menu) {
    AddGuardedEntry(menu, "#AddItem", alive, [this] { OnAdd(); });
    AddGuardedEntry(menu, "#Paste", alive, [this] { OnPaste(); });
}

void TesObjTreeCtrl::ImportFromArchive() {
    if (MainFrame() == nullptr) return;
    MainFrame()->ImportObjectsFromArchive(
        GuardedPaste(alive, [this](const wxString& text) { return PasteFromString(text); }));
}
