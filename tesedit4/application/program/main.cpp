// The editor's entry: the editor's own folder for settings and log (the log
// emptied at every start), the project formats, the workspace pages from the
// libraries above the application, then the whole run.

#include "application/EditorApp.h"
#include "application/WorkspacePages.h"
#include "datalayer/EditorStartup.h"
#include "files/ProjectFiles.h"
#include "platform/LogFile.h"
#include "workspaces/GamePage.h"
#include "workspaces/StandInPages.h"

int main(int argc, char** argv) {
    OpenEditorLog();
    // The object store reaches the project formats only through these hooks.
    InstallProjectFormatHooks();
    SetWorkspacePageFactory([](int32_t workspace) {
        Component* page = MakeGamePage(workspace);
        return page != nullptr ? page : MakeStandInPage(workspace);
    });
    const int status = RunEditor(argc, argv);
    CloseLogFile();
    return status;
}
