/*
 * Creates the settings store, the data root and the commands in that order, and takes the commands
 * and root down before the settings.
 */
#include "application/EditorDataStandIn.h"

#include "commands/EditorCommands.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "platform/TConfigFile.h"
#include "platform/TStandardPaths.h"
#include "platform/wxString.h"

namespace {

TTessarlineGame*& DataRoot() {
    static TTessarlineGame* root = nullptr;
    return root;
}

} // namespace

void StartEditorData() {
    const wxString settings = TStandardPaths().GetUserDataDir() + L"teseditor.ini";
    SetEditorSettings(new TConfigFile(settings, false));
    DataRoot() = new TTessarlineGame();
    SetTessarline(DataRoot());
    InitEditorCommands(DataRoot());
}

void StopEditorData() {
    // The commands were set up over the root, so they end while it still exists.
    ShutdownEditorCommands();
    DiscardLinkNotifications();
    // The global pointer is cleared before the delete, so it never refers to a destroyed root.
    SetTessarline(nullptr);
    delete DataRoot();
    DataRoot() = nullptr;
    TConfigFile* settings = GetEditorSettings();
    if (settings == nullptr) return;
    // The action parts in use: none are counted before the blocks editor.
    settings->SetString(wxString(L"General/UsedActionParts"), wxString(L""));
    // Saving comes after the last SetString and before the store is deleted, or that value would
    // miss the file.
    settings->Save();
    SetEditorSettings(nullptr);
    delete settings;
}
