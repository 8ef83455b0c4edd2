// The player's entry: start-up grows here as the engine's subsystems arrive.
// For now it opens the log, so a start leaves an empty messages.log behind.

#include "files/ProjectFiles.h"
#include "platform/LogFile.h"
#include "platform/wxString.h"

int main(int, char**) {
    OpenLogFile(wxString::FromCStr("messages.log"));
    // The object store reaches the project formats only through these hooks.
    InstallProjectFormatHooks();
    CloseLogFile();
    return 0;
}
