// The editor's entry: start-up grows here as the editor's subsystems arrive.
// For now it opens the log in the editor's own folder (emptied at every start).

#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/wxString.h"

#include <cstdio>

int main(int, char**) {
    // The editor keeps its settings and log in its own folder for its whole run.
    SetPortableFlag(true);
    const wxString path = TStandardPaths().GetLogFileDir() + L"teseditor.log";
    FILE* logFile = std::fopen(wxString::ToUtf8(path).c_str(), "w+");
    if (logFile == nullptr && GetLogLevel() >= 0) Log(0, L"Could not open log file %s", path.wc_str());
    SetLogFile(logFile);

    SetLogFile(nullptr);
    if (logFile != nullptr) std::fclose(logFile);
    FreeLogBuffer();
    return 0;
}
