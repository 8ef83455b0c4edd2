#include "structure_dialogs/ExplorerTools.h"

#include "application/FileMenuEntries.h"
#include "structure_dialogs/DlgCommandQueue.h"
#include "structure_dialogs/DlgExplorer.h"
#include "ui/toolkit/BaseContainer.h"

void OpenCommandQueue(BaseContainer& root) {
    auto* dialog = new DlgCommandQueue;
    dialog->ShowModal(&root, [](char) {});
}

void OpenExplorer(BaseContainer& root) {
    if (DlgExplorer::InstanceCount() != 0) return;
    auto* dialog = new DlgExplorer;
    dialog->SetRectScaled(0, 0, 900, 620);
    dialog->Show(&root);
    // The root holds the one reference: closing the explorer deletes it.
    dialog->Release();
}

void RegisterExplorerTools() {
    AddFileMenuEntry("CmdQueue", OpenCommandQueue);
    AddFileMenuEntry("Explorer", OpenExplorer);
}
