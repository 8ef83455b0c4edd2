#include "platform/LogFile.h"

#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"

#include <cstdio>

namespace {

// Only the program's entry opens and closes it, on the main thread.
FILE* openLogFile = nullptr;

} // namespace

wxString OpenLogFile(const wxString& fileName) {
    CloseLogFile();
    // The folder ends in "/" and may hold an empty name part ("//").
    const wxString path = NormalizePathCopy(TStandardPaths().GetLogFileDir() + fileName);
    // Read back while the program runs (the debug console), hence "w+".
    openLogFile = std::fopen(path.ToUtf8().c_str(), "w+");
    if (openLogFile == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Could not open log file %s", path.wc_str());
        return wxString();
    }
    SetLogFile(openLogFile);
    return path;
}

void CloseLogFile() {
    SetLogFile(nullptr);
    if (openLogFile != nullptr) std::fclose(openLogFile);
    openLogFile = nullptr;
    FreeLogBuffer();
}
