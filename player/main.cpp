// The player's entry: start-up grows here as the engine's subsystems arrive.
// For now it opens the log, so a start leaves an empty messages.log behind.

#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/wxString.h"

#include <cstdio>

int main(int, char**) {
    const wxString path = TStandardPaths().GetLogFileDir() + L"/messages.log";
    FILE* logFile = std::fopen(wxString::ToUtf8(path).c_str(), "w+");
    if (logFile == nullptr && GetLogLevel() >= 0) Log(0, L"Could not open log file %s", path.wc_str());
    SetLogFile(logFile);

    SetLogFile(nullptr);
    if (logFile != nullptr) std::fclose(logFile);
    FreeLogBuffer();
    return 0;
}
