#include "platform/LogFile.h"

#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Only the program's entry opens and closes it, on the main thread.
FILE* openLogFile = nullptr;

// Other names to try when the file is some other process's; past them the
// log goes without a file.
constexpr int kOtherNames = 99;

enum class TOpen { kOpened, kTaken, kFailed };

// Opens the file for this process alone: its lock (held until the file is
// closed) keeps a second program from emptying it or writing into its
// lines. Emptied only once the lock is ours. Read back while the program
// runs (the debug console), hence "w+".
TOpen OpenLocked(const wxString& path, FILE*& file) {
    const int fd = ::open(path.ToUtf8().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return TOpen::kFailed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? TOpen::kTaken : TOpen::kFailed;
    }
    if (::ftruncate(fd, 0) != 0 || (file = ::fdopen(fd, "w+")) == nullptr) {
        ::close(fd);
        return TOpen::kFailed;
    }
    return TOpen::kOpened;
}

// "teseditor.log" as "teseditor.<n>.log".
wxString NumberedPath(const wxString& path, int number) {
    wxString numbered = path;
    wxFileName::SetName(numbered, wxFileName::GetNameOnly(path) + wxString::Format(L".%d", number));
    return numbered;
}

} // namespace

wxString OpenLogFile(const wxString& fileName) {
    CloseLogFile();
    // The folder ends in "/" and may hold an empty name part ("//").
    const wxString path = NormalizePathCopy(TStandardPaths().GetLogFileDir() + fileName);
    wxString opened = path;
    TOpen result = OpenLocked(path, openLogFile);
    for (int number = 1; result == TOpen::kTaken && number <= kOtherNames; ++number) {
        opened = NumberedPath(path, number);
        result = OpenLocked(opened, openLogFile);
    }
    if (result != TOpen::kOpened) {
        if (GetLogLevel() >= 0) Log(0, L"Could not open log file %s", opened.wc_str());
        return wxString();
    }
    if (opened != path)
        std::fprintf(stderr, "%s is in use by another process; this one logs to %s\n", path.ToUtf8().c_str(),
                     opened.ToUtf8().c_str());
    SetLogFile(openLogFile);
    return opened;
}

void CloseLogFile() {
    SetLogFile(nullptr);
    if (openLogFile != nullptr) std::fclose(openLogFile);
    openLogFile = nullptr;
    FreeLogBuffer();
}
