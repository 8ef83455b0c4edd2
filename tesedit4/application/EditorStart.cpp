#include "application/EditorStart.h"

#include "application/GuiLanguageTable.h"
#include "commands/ConfigCommands.h"
#include "commands/EditorCommands.h"
#include "datalayer/EditorStartup.h"
#include "platform/wxString.h"

void RegisterEditorStartHooks() {
    InstallLanguageLookup();
    TEditorStartHooks hooks;
    hooks.initCommands = [](TTessarline* root) {
        InitEditorCommands(root);
        RegisterConfigCommands();
    };
    hooks.shutdownCommands = [] { ShutdownEditorCommands(); };
    hooks.loadLanguageFile = [](const std::string& path) { return LoadLanguageFile(path.c_str()); };
    // The image registry has no list to load yet: the start-up goes on.
    hooks.loadImageList = [](const wxString&) { return true; };
    SetEditorStartHooks(std::move(hooks));
}
