/*
 * Gives the File menu three openers, each of which puts its dialog on the root container it
 * receives. They differ in how long the dialog lasts: the console pointer outlives closing, while
 * the explorer's own reference is released once the root holds it.
 */
#include "structure_dialogs/ExplorerTools.h"

#include "application/FileMenuEntries.h"
#include "structure_dialogs/DlgCommandQueue.h"
#include "structure_dialogs/DlgExecuteCommand.h"
#include "structure_dialogs/DlgExplorer.h"
#include "datalayer/EditorData.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/BaseContainer.h"

namespace {

// The one console: this reference keeps it alive while it is closed.
DlgExecuteCommand* console = nullptr;

// True only when settings exist, the key can be read and its value is true; value is tested last
// because GetBool fills it.
bool DebugMode() {
    bool value = false;
    TConfigFile* settings = GetEditorSettings();
    return settings != nullptr && settings->GetBool(L"General/Debug", value) && value;
}

} // namespace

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

void OpenConsole(BaseContainer& root) {
    if (console == nullptr) console = new DlgExecuteCommand;
    // A console already on the root is left alone, so it is not shown twice.
    if (!root.HasOverlay(console)) console->Show(&root);
}

void RegisterExplorerTools() {
    AddFileMenuEntry("CommandConsole", OpenConsole, DebugMode);
    AddFileMenuEntry("CmdQueue", OpenCommandQueue);
    AddFileMenuEntry("Explorer", OpenExplorer);
}
