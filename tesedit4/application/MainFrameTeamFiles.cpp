// The File menu's team-file commands: handing out a team file from the
// master and merging a member's copy back into it.

#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/ProjectJobs.h"
#include "application/TeamFiles.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "platform/Log.h"

// Runs in steps that each wait for the one before: choose a path, save the master, then copy the
// file at projectPath. The copy is made from the file on disk, so it must not start before the
// save has succeeded.
void TMainFrame::OnMExportteamfileClick() {
    TTessarline* data = GetTessarline();
    if (data == nullptr || jobRunning) return;
    if (!data->MarkTeamMain()) {
        ShowMessage("#MsgExportTeamFileFailed", "#TitleExportTeamFileFailed");
        return;
    }
    ChooseFile(root, {TranslateText("#ExportTeamFileDlg"), wxString(), true, "KED files (*.ked)|*.ked"},
               [this](const wxString& copyPath) {
                   // Written over the master's own file, the copy would
                   // replace the master.
                   if (IsSameProjectFile(copyPath, projectPath)) {
                       if (GetLogLevel() >= 0)
                           Log(0, L"the team file %ls would replace the master", copyPath.wc_str());
                       ShowMessage("#MsgExportTeamFileFailed", "#TitleExportTeamFileFailed");
                       return;
                   }
                   // The revision advances before the save, so that the change is in the store
                   // when it is written. The store is fetched again because this runs later, when
                   // the dialog answers.
                   if (TTessarline* master = GetTessarline()) master->NextRevision();
                   SaveCurrentGame([this, copyPath](bool saved) {
                       if (!saved) return;
                       // A never-saved master has just been named in Save As.
                       const bool overMaster = IsSameProjectFile(copyPath, projectPath);
                       if (overMaster && GetLogLevel() >= 0)
                           Log(0, L"the team file %ls would replace the master", copyPath.wc_str());
                       // If the paths are the same, the test stops before WriteTeamCopy and the
                       // master's file is left alone. Refusal and failed copy show the same
                       // message.
                       if (overMaster || !WriteTeamCopy(projectPath, copyPath))
                           ShowMessage("#MsgExportTeamFileFailed", "#TitleExportTeamFileFailed");
                   });
               });
}

// Merging is offered only in a project marked as the team's master; other projects get a message
// before any file is chosen.
void TMainFrame::OnMImportteamfileClick() {
    TTessarline* data = GetTessarline();
    if (data == nullptr || jobRunning) return;
    if (!data->IsTeamMainProject()) {
        ShowMessage("#MsgImportTeamFileNoMaster", "#TitleImportTeamFileFailed");
        return;
    }
    ChooseFile(root,
               {TranslateText("#ImportTeamFileDlg"), wxString(), false, TranslateText("#KedFileWildcard")},
               [this](const wxString& path) {
                   // Takes the save's result so that it can serve as the callback of
                   // SaveCurrentGame or be called directly with true when there is nothing to
                   // save.
                   auto merge = [this, path](bool saved) {
                       if (!saved) {
                           ShowMessage("#MsgImportTeamFileSaveFailed", "#TitleImportTeamFileFailed");
                           return;
                       }
                       TTessarline* master = GetTessarline();
                       if (master == nullptr) return;
                       StartTeamImport(root, master, path, [this] { RefreshTitle(); });
                       // The title is refreshed as soon as the import has been started and again
                       // from the callback passed to it.
                       RefreshTitle();
                   };
                   TTessarline* master = GetTessarline();
                   if (master != nullptr && !master->IsModified())
                       merge(true);
                   else
                       SaveCurrentGame(merge);
               });
}
