// The editor's entry: start-up grows here as the editor's subsystems arrive.
// For now it opens the log in the editor's own folder (emptied at every start).

#include "files/ProjectFiles.h"
#include "platform/LogFile.h"
#include "platform/TStandardPaths.h"
#include "platform/wxString.h"

int main(int, char**) {
    // The editor keeps its settings and log in its own folder for its whole run.
    SetPortableFlag(true);
    OpenLogFile(wxString::FromCStr("teseditor.log"));
    // The object store reaches the project formats only through these hooks.
    InstallProjectFormatHooks();
    CloseLogFile();
    return 0;
}
