// Replacing files through a temporary file, a kept backup and one rename,
// and the fault seam that lets tests fail any step.

#include "platform/FileReplacement.h"

#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TDir.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kStepCount = static_cast<int>(TFileStep::Count);
std::atomic<int> s_stepCounts[kStepCount];
std::atomic<int> s_faultStep{-1};
std::atomic<int> s_faultAt{0};
std::atomic<int> s_faultError{0};

// A second name of the target that a save makes for its backup carries no
// lock: one younger than this may belong to a live save. Every other
// temporary file is locked by its save for as long as that save lives.
constexpr time_t kStaleSeconds = 30;
constexpr size_t kRandomLength = 6;
const char kTemporarySuffix[] = ".tmp";

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsRandomPart(const std::string& text) {
    if (text.size() != kRandomLength) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// "<name>.XXXXXX.tmp": a temporary file of a replacement of name.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    size_t suffix = sizeof kTemporarySuffix - 1;
    if (entry.size() != name.size() + 1 + kRandomLength + suffix) return false;
    if (entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.') return false;
    if (entry.compare(entry.size() - suffix, suffix, kTemporarySuffix) != 0) return false;
    return IsRandomPart(entry.substr(name.size() + 1, kRandomLength));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A leftover is removed only while we hold its lock (a live save holds it)
// and only while the name still is the file we locked.
void RemoveIfStale(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (info.st_nlink > 1 && std::time(nullptr) - info.st_mtime < kStaleSeconds) return;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened, named;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
        SameFile(opened, named))
        unlink(path.c_str());
    close(fd);
}

// Between its creation and its lock a new temporary file looks like a
// leftover, and another save may remove it: the file is made again then.
int CreateLockedTemporary(const std::string& target, std::string& temporary) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (FileStepFails(TFileStep::Create)) return -1;
        int fd = CreateExclusiveFile(target + ".", kTemporarySuffix, 0666, temporary);
        if (fd < 0) return -1;
        struct stat opened, named;
        const bool locked = flock(fd, LOCK_EX) == 0;
        if (locked && fstat(fd, &opened) == 0 && lstat(temporary.c_str(), &named) == 0 && SameFile(opened, named))
            return fd;
        if (!locked) unlink(temporary.c_str());
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

void RemoveStaleTemporaries(const std::string& target) {
    std::string folder = FolderOf(target), name = NameOf(target);
    TDir dir;
    if (!dir.Open(wxString::FromCStr(folder.c_str()))) return;
    wxString entry;
    for (bool more = dir.GetFirst(entry, wxString(), TDir::kFiles); more; more = dir.GetNext(entry)) {
        std::string utf8 = entry.ToUtf8();
        if (IsTemporaryOf(utf8, name)) RemoveIfStale(folder + "/" + utf8);
    }
}

bool SyncFolderOf(const std::string& path) {
    int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = !FileStepFails(TFileStep::Sync) && fsync(fd) == 0;
    int error = errno;
    close(fd);
    errno = error;
    return synced;
}

} // namespace

bool FileStepFails(TFileStep step) {
    int index = static_cast<int>(step);
    int count = s_stepCounts[index].fetch_add(1, std::memory_order_relaxed) + 1;
    if (s_faultStep.load(std::memory_order_relaxed) != index || count != s_faultAt.load()) return false;
    errno = s_faultError.load();
    return true;
}

void ArmFileFault(TFileStep step, int nth, int error) {
    s_faultStep.store(-1);
    for (std::atomic<int>& count : s_stepCounts)
        count.store(0);
    s_faultAt.store(nth);
    s_faultError.store(error);
    s_faultStep.store(nth > 0 ? static_cast<int>(step) : -1);
}

void ResetFileFaults() {
    ArmFileFault(TFileStep::Create, 0, 0);
}

int GetFileStepCount(TFileStep step) {
    return s_stepCounts[static_cast<int>(step)].load();
}

TFileReplacement::~TFileReplacement() {
    Abandon();
}

bool TFileReplacement::Begin(const wxString& path, TReplaceBackup backup) {
    Abandon();
    m_path = path;
    m_backup = backup;
    m_error = 0;
    std::string target = path.ToUtf8();
    struct stat info;
    bool exists = stat(target.c_str(), &info) == 0;
    // Never a device, a folder or a pipe: renaming over it would replace it.
    if (exists && !S_ISREG(info.st_mode)) return Fail(L"it is not a regular file", EINVAL);
    std::string temporary;
    int fd = CreateLockedTemporary(target, temporary);
    if (fd < 0) return Fail(L"no temporary file could be made beside it", errno);
    m_temporary = wxString::FromCStr(temporary.c_str());
    if (m_ownerOnly) {
        fchmod(fd, S_IRUSR | S_IWUSR);
        // The backup is a second name of the old version: it must not stay
        // readable by others either.
        if (exists) chmod(target.c_str(), info.st_mode & (S_IRUSR | S_IWUSR));
    } else if (exists) {
        fchmod(fd, info.st_mode & 07777);
    }
    m_lock = dup(fd);
    m_file = m_lock >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!m_file) {
        int error = errno;
        close(fd);
        return Fail(L"no temporary file could be made beside it", error);
    }
    RemoveStaleTemporaries(target);
    return true;
}

size_t TFileReplacement::Write(const void* data, size_t size) {
    if (!m_file || m_error != 0) return 0;
    size_t written = FileStepFails(TFileStep::Write) ? 0 : std::fwrite(data, 1, size, m_file);
    if (written == size) return written;
    // Said at once, with the reason: callers give up on their own after it.
    m_error = errno != 0 ? errno : EIO;
    Report(L"the new version could not be written in full", m_error);
    return written;
}

// Flushed, synced and closed (closing reports write errors that only the
// file system saw); the error of the first step that failed, or 0.
int TFileReplacement::FinishTemporary() {
    int error = m_error;
    if (error == 0 && std::ferror(m_file)) error = EIO;
    if (error == 0 && (FileStepFails(TFileStep::Write) || std::fflush(m_file) != 0)) error = errno;
    if (error == 0 && (FileStepFails(TFileStep::Sync) || fsync(fileno(m_file)) != 0)) error = errno;
    bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (error == 0 && (FileStepFails(TFileStep::Close) || !closed)) error = errno;
    return error;
}

// "<target>.bak" becomes a second name of the current target, put in place
// by one rename too, so a backup is never missing halfway.
bool TFileReplacement::KeepBackup() {
    std::string target = m_path.ToUtf8();
    if (access(target.c_str(), F_OK) != 0) return true;
    std::string backup = target + ".bak";
    std::string link = target + "." + RandomNamePart() + kTemporarySuffix;
    if (FileStepFails(TFileStep::Link) || ::link(target.c_str(), link.c_str()) != 0)
        // No hard links here: a copy serves as well.
        return CopyFile(m_path, wxString::FromCStr(backup.c_str())) &&
               (!m_ownerOnly || chmod(backup.c_str(), S_IRUSR | S_IWUSR) == 0);
    bool renamed = !FileStepFails(TFileStep::Rename) && std::rename(link.c_str(), backup.c_str()) == 0;
    int error = errno;
    // A rename between two names of one file does nothing: when another save
    // has just made the same backup, our second name is still there.
    unlink(link.c_str());
    errno = error;
    return renamed;
}

bool TFileReplacement::Commit() {
    if (!m_file) return false;
    bool reported = m_error != 0;
    if (int error = FinishTemporary()) {
        if (!reported) return Fail(L"the new version could not be written in full", error);
        Abandon();
        return false;
    }
    if (m_backup && !KeepBackup()) return Fail(L"the previous version could not be kept as .bak", errno);
    std::string target = m_path.ToUtf8();
    if (FileStepFails(TFileStep::Rename) || std::rename(m_temporary.ToUtf8().c_str(), target.c_str()) != 0)
        return Fail(L"the new version could not be moved into place", errno);
    m_temporary = wxString();
    // The rename cannot be taken back safely: the new version stays in place,
    // but a power cut could still lose it, so the save is not reported done.
    if (!SyncFolderOf(target)) return Fail(L"its folder could not be synced", errno);
    Release();
    return true;
}

void TFileReplacement::Abandon() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    if (m_temporary.HasText()) unlink(m_temporary.ToUtf8().c_str());
    m_temporary = wxString();
    Release();
}

void TFileReplacement::Release() {
    if (m_lock >= 0) close(m_lock);
    m_lock = -1;
}

void TFileReplacement::Report(const wchar_t* step, int error) const {
    if (GetLogLevel() < 0) return;
    wxString reason = wxString::FromCStr(std::strerror(error));
    Log(0, L"couldn't save %s: %s [%s]", m_path.wc_str(), step, reason.wc_str());
}

bool TFileReplacement::Fail(const wchar_t* step, int error) {
    Report(step, error);
    Abandon();
    return false;
}
