#include "application/EditorStart.h"

#include "application/GuiLanguageTable.h"
#include "application/ImageRegistry.h"
#include "application/MainFrame.h"
#include "application/PlayerOnlyScriptStubs.h"
#include "commands/ConfigCommands.h"
#include "commands/EditorCommands.h"
#include "datalayer/EditorStartup.h"
#include "platform/wxString.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/Dialog.h"

void RegisterEditorStartHooks() {
    InstallLanguageLookup();
    // The canvas's text previews and the player's own code the editor runs
    // read a text's wording in the edited language through the schema.
    InstallTextLanguageLookup();
    TEditorStartHooks hooks;
    hooks.initCommands = [](TTessarline* root) {
        InitEditorCommands(root);
        // Making the Lua state installed the player's hooks into Lua.
        EmptyScriptRenderHooks();
        RegisterConfigCommands();
    };
    hooks.shutdownCommands = [] { ShutdownEditorCommands(); };
    hooks.loadLanguageFile = [](const std::string& path) { return LoadLanguageFile(path.c_str()); };
    hooks.loadImageList = [](const wxString& path) { return LoadImageLists(path.wc_str()); };
    hooks.freeImageList = [] { ClearImageLists(); };
    // Chosen paths are stored relative to the open project's file.
    hooks.projectFilePath = [] { return MainFrame() != nullptr ? MainFrame()->ProjectFilePath() : wxString(); };
    hooks.showMessage = [](const std::string& text, const std::string& title) {
        if (MainFrame() == nullptr || MainFrame()->GetRoot() == nullptr) return;
        SetDialogButtonTexts(TranslateText("#OK"), TranslateText("#ButtonYes"), TranslateText("#ButtonNo"));
        (new MessageDialog(text, title, false))->ShowModal(MainFrame()->GetRoot(), nullptr);
    };
    SetEditorStartHooks(std::move(hooks));
}
