// A new project: the note, the file it goes to, an empty game (or the
// template's), and a first save that gives it its path.

#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/NewProjectTemplate.h"
#include "application/ProjectJobs.h"
#include "application/RecentFiles.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/NotifyingOperations.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"

namespace {

constexpr const char* kNewGameFilter = "KED files (*.ked)|*.ked|KEB files (*.keb)|*.keb";

bool NewGameNoteHidden() {
    bool hidden = false;
    if (TConfigFile* settings = GetEditorSettings()) settings->GetBool(L"General/HideNewGameInfo", hidden);
    return hidden;
}

} // namespace

void TMainFrame::OnMNewgameClick() {
    NewGame(false, false, nullptr);
}

void TMainFrame::NewGame(bool useTemplate, bool noteShown, std::function<void()> continuation) {
    if (jobRunning) return;
    // Every way here asks before the open project's changes go.
    CanCloseGame([this, useTemplate, noteShown, continuation = std::move(continuation)](bool go) {
        if (go) NewGameAsked(useTemplate, noteShown, continuation);
    });
}

void TMainFrame::NewGameAsked(bool useTemplate, bool noteShown, std::function<void()> continuation) {
    if (!noteShown && !NewGameNoteHidden() && NewGameNoteMaker() && root != nullptr) {
        if (Dialog* note = NewGameNoteMaker()(useTemplate)) {
            note->ShowModal(root, [this, useTemplate, continuation](char) {
                NewGameAsked(useTemplate, true, continuation);
            });
            return;
        }
    }
    const FileChoice choice{TranslateText("#NewGameDlg"), wxString(), true, kNewGameFilter};
    ChooseFile(root, choice, [this, useTemplate, continuation](const wxString& path) {
        CreateNewGame(path, useTemplate, continuation);
    });
}

void TMainFrame::CreateNewGame(const wxString& chosen, bool useTemplate, std::function<void()> continuation) {
    const wxString path = FullProjectPath(chosen);
    auto* data = dynamic_cast<TTessarlineGame*>(GetTessarline());
    if (data == nullptr || !data->ResetToNewGame()) {
        if (GetLogLevel() >= 0) Log(0, L"the new project could not be made");
        ShowMessage("#MsgNewFailed", "#TitleNewFailed");
        return;
    }
    nextSequencePath.Clear();
    // The new project's pictures, sounds and frames are taken relative to
    // its own folder from the first one on, the template's among them.
    ChangeToPathDirectory(path);
    if (useTemplate) {
        const wxString folder = EditorFilePath(L"template");
        // Without a template there is no template script to run either.
        if (CopyTemplateFiles(std::filesystem::path(folder.ToUtf8()), std::filesystem::path(path.ToUtf8())))
            RunCreateTemplate();
    }
    // The first save writes the names the interface classes show, as every
    // later save does: saving again unchanged must give the same bytes.
    TranslateInterfaceClassNames();
    NameNewGameLanguage();
    SaveGame(path, [this, continuation](bool saved) {
        if (saved) {
            if (TConfigFile* settings = GetEditorSettings()) AddToLastOpened(*settings, projectPath);
            PrepareNextSequencePath();
            UpdateTitle(projectPath, false);
        } else {
            // The new game is no longer the project that was open: a save
            // to that project's file would write the empty game over it.
            projectPath.Clear();
            PrepareNextSequencePath();
            UpdateTitle(wxString(), false);
        }
        AnnounceNewGame();
        RefreshTitle();
        if (continuation) continuation();
    });
}
