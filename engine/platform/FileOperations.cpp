/*
 * Reads, copies, renames, stats and creates local files through POSIX calls, turning wide paths
 * into UTF-8 at the system boundary. The whole-file reads open a descriptor first and then judge
 * that open file with fstat, so its type and size belong to the same file as the bytes. Copies go
 * through TFileReplacement, which in turn uses CreateExclusiveFile from here for its temporary
 * name. The path functions answer where a name really leads, and their text results are what
 * IsRealPathWithin expects.
 */
#include "platform/FileOperations.h"

#include "platform/FileReplacement.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <linux/openat2.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Copies until the source is exhausted; false at the first short write.
bool CopyFileContent(FILE* from, TFileReplacement& to) {
    char block[8192];
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, from);
        // fread gives 0 both at the end and on an error; only ferror tells them apart.
        if (got == 0) return !std::ferror(from);
        if (to.Write(block, got) != got) return false;
    }
}

// Closes the file after errno is kept.
TFileRead FailedRead(TFileRead::Result result, int fd) {
    const TFileRead failed{result, errno};
    close(fd);
    return failed;
}

// Asks for one byte more than the size fstat gave: a regular file reads
// short only at its end, so one read mostly suffices, and a file that grew
// since is still read to its end.
TFileRead::Result ReadToEnd(int fd, size_t sizeHint, size_t maxBytes, std::string& content) {
    size_t filled = 0;
    content.resize(sizeHint + 1);
    for (;;) {
        const ssize_t got = read(fd, content.data() + filled, content.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return TFileRead::kCannotRead;
        filled += static_cast<size_t>(got);
        if (filled > maxBytes) return TFileRead::kTooLarge;
        // A read that leaves room has met the end. For a size of 100 the buffer is 101: 100 bytes
        // read end the loop. Had the file grown to 150, 101 bytes fill the buffer, it doubles to
        // 202, and the next read stops at 150. A file that reports size 0 yet has content, as
        // under /proc, starts with 1 byte and doubles likewise.
        if (filled < content.size()) break;
        // One byte beyond the limit is enough to prove a file too large. The buffer still grows on
        // each pass, because a full one of maxBytes + 1 has already returned above.
        content.resize(std::min(content.size() * 2, maxBytes + 1));
    }
    content.resize(filled);
    return TFileRead::kRead;
}

// Non-blocking, so that a pipe of that name is looked at, not waited on.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// The whole content of an open file, which it closes, when it is a regular
// one of at most maxBytes.
TFileRead ReadOpenedFile(int fd, size_t maxBytes, std::string& content) {
    struct stat st;
    if (fstat(fd, &st) != 0) return FailedRead(TFileRead::kCannotRead, fd);
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        // The default result is kNoRegularFile with error 0: a folder or pipe is an answer, not a
        // failure.
        return {};
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        close(fd);
        return {TFileRead::kTooLarge, EFBIG};
    }
    const TFileRead::Result result = ReadToEnd(fd, static_cast<size_t>(st.st_size), maxBytes, content);
    if (result != TFileRead::kRead) {
        content.clear();
        // No system call failed here, so errno is set by hand for FailedRead to pick up.
        if (result == TFileRead::kTooLarge) errno = EFBIG;
        return FailedRead(result, fd);
    }
    close(fd);
    return {TFileRead::kRead, 0};
}

// What a regular file's stat says of its version.
TFileStamp StampOf(const struct stat& st) {
    return {st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

} // namespace

bool CopyFile(const wxString& source, const wxString& destination) {
    // Always local: a copy never goes over the debugger link.
    FILE* in = std::fopen(source.ToUtf8().c_str(), "rb");
    if (!in) return false;
    // Like every save: the destination holds its old content or the whole copy.
    TFileReplacement out;
    // The order matters: Commit runs only after the whole content was written. When an earlier
    // step fails, the destructor of out removes the temporary file and the destination stays
    // untouched.
    bool copied = out.Begin(destination, kNoBackup) && CopyFileContent(in, out) && out.Commit();
    std::fclose(in);
    if (!copied && GetLogLevel() >= 0)
        Log(0, L"couldn't copy %s to %s", source.wc_str(), destination.wc_str());
    return copied;
}

bool RemoveFile(const wxString& path) {
    // unlink removes a link itself, not the file it points to, and refuses folders.
    if (unlink(path.ToUtf8().c_str()) == 0) return true;
    if (GetLogLevel() >= 0) Log(0, L"couldn't unlink %s", path.wc_str());
    return false;
}

bool RenameFile(const wxString& oldPath, const wxString& newPath) {
    // An existing file at newPath is replaced in one step. A rename to another file system fails,
    // since nothing is copied.
    if (std::rename(oldPath.ToUtf8().c_str(), newPath.ToUtf8().c_str()) == 0) return true;
    if (GetLogLevel() >= 0) Log(0, L"couldn't rename %s to %s", oldPath.wc_str(), newPath.wc_str());
    return false;
}

bool IsSameExistingFile(const wxString& first, const wxString& second) {
    struct stat a;
    struct stat b;
    if (stat(first.ToUtf8().c_str(), &a) != 0 || stat(second.ToUtf8().c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void StatFile(const wxString& path, TFileInfo& info) {
    // Cleared before stat, so that a failure leaves zeros rather than the record of an earlier
    // call.
    info = TFileInfo{};
    struct stat st;
    if (stat(path.ToUtf8().c_str(), &st) != 0) return;
    info.device = static_cast<uint32_t>(st.st_dev);
    // The narrow fields keep low bits only: inode 65537 is stored as 1. Identity is therefore
    // compared on stat's own values, as IsSameExistingFile does.
    info.inode = static_cast<uint16_t>(st.st_ino);
    info.mode = st.st_mode;
    info.linkCount = static_cast<uint32_t>(st.st_nlink);
    info.userId = st.st_uid;
    info.groupId = st.st_gid;
    info.specialDevice = static_cast<uint32_t>(st.st_rdev);
    info.size = static_cast<uint32_t>(st.st_size);
    info.blockSize = st.st_blksize;
    info.blockCount = st.st_blocks;
    info.accessTime = st.st_atime;
    info.modificationTime = st.st_mtime;
    info.changeTime = st.st_ctime;
}

bool StampRegularFile(const wxString& path, TFileStamp& stamp) {
    struct stat st;
    if (stat(path.ToUtf8().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp = StampOf(st);
    return true;
}

TFileRead ReadRegularFile(const wxString& path, std::string& content) {
    // The largest limit that still works: ReadToEnd computes maxBytes + 1, which would wrap to 0
    // for the full size_t maximum.
    return ReadRegularFile(path, content, std::numeric_limits<size_t>::max() - 1);
}

TFileRead ReadRegularFile(const wxString& path, std::string& content, size_t maxBytes) {
    content.clear();
    const std::string utf8 = path.ToUtf8();
    const int fd = open(utf8.c_str(), kReadFlags);
    if (fd < 0) {
        // Kept now, because the stat below may overwrite errno.
        const int error = errno;
        struct stat st;
        // Only a regular file that exists but cannot be opened is a failure.
        if (stat(utf8.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
        return {TFileRead::kCannotOpen, error};
    }
    return ReadOpenedFile(fd, maxBytes, content);
}

std::optional<TFileRead> ReadLinkFreeRegularFile(const wxString& path, std::string& content, size_t maxBytes) {
    content.clear();
    open_how how{};
    how.flags = kReadFlags;
    // Refuses a link in any part of the path, where O_NOFOLLOW would check only the last one.
    how.resolve = RESOLVE_NO_SYMLINKS;
    // A kernel or sandbox without openat2 says ENOSYS: the caller's own
    // resolution answers then.
    const int fd = int(syscall(SYS_openat2, AT_FDCWD, path.ToUtf8().c_str(), &how, sizeof how));
    // Nothing is returned only when the open fails. Once it succeeds the answer is final, so a
    // folder gives kNoRegularFile and not an empty optional.
    if (fd < 0) return std::nullopt;
    return ReadOpenedFile(fd, maxBytes, content);
}

wxString RealPath(const wxString& path) {
    // With a null buffer realpath allocates the result, which must be released with free.
    char* resolved = realpath(path.ToUtf8().c_str(), nullptr);
    if (resolved == nullptr) return wxString();
    const wxString result = wxString::FromUtf8(resolved, std::strlen(resolved));
    free(resolved);
    return result;
}

TEntryPath RealPathOfEntry(const wxString& realFolder, const wxString& name) {
    // The root already ends in a slash: "/" and "etc" give "/etc", not "//etc".
    const wxString path = realFolder.EndsWith(L"/") ? realFolder + name : realFolder + L"/" + name;
    TEntryPath entry;
    struct stat st;
    if (lstat(path.ToUtf8().c_str(), &st) != 0) return entry;
    // No part of the folder's path is a link: only the entry may be one.
    if (S_ISLNK(st.st_mode)) {
        // stamped stays false for a link, since the lstat described the link and not its target.
        entry.real = RealPath(path);
        return entry;
    }
    entry.real = path;
    entry.stamped = S_ISREG(st.st_mode);
    if (entry.stamped) entry.stamp = StampOf(st);
    return entry;
}

// Compared as characters: a prefix of whole characters is a prefix of
// their UTF-8 bytes and back.
bool IsRealPathWithin(const wxString& realPath, const wxString& realFolder) {
    const std::wstring_view path(realPath.wc_str(), realPath.Len());
    const std::wstring_view folder(realFolder.wc_str(), realFolder.Len());
    // An empty path is what RealPath gives on failure, so it lies in no folder and holds nothing.
    if (path.empty() || folder.empty()) return false;
    if (path == folder) return true;
    if (!path.starts_with(folder)) return false;
    // The path is longer than the folder here, so the index is in range. The slash test keeps
    // "/data/game2" out of "/data/game"; a folder that ends in a slash, the root, needs no further
    // one.
    return folder.back() == L'/' || path[folder.size()] == L'/';
}

wxString ResolvedWritePath(const wxString& path) {
    std::string existing = path.ToUtf8();
    std::string rest;
    struct stat st;
    // Moves missing names from the end of existing to the front of rest. With only "/a" present,
    // "/a/b/c" leaves rest "c", then "b/c", and existing "/a". lstat counts a dangling link as
    // existing, so the walk stops there and RealPath then fails, instead of the link passing for a
    // missing name.
    while (!existing.empty() && lstat(existing.c_str(), &st) != 0) {
        // Any other error, such as a denied folder, does not prove the part missing, so no path is
        // guessed.
        if (errno != ENOENT) return wxString();
        const size_t slash = existing.find_last_of('/');
        const std::string name = slash == std::string::npos ? existing : existing.substr(slash + 1);
        rest = rest.empty() ? name : name + "/" + rest;
        // Cutting at the leading slash keeps "/" itself; a relative name without a slash leaves
        // nothing, which the code below resolves as ".".
        existing = slash == std::string::npos ? std::string() : existing.substr(0, slash == 0 ? 1 : slash);
    }
    const wxString real =
        RealPath(existing.empty() ? wxString(L".") : wxString::FromUtf8(existing.data(), existing.size()));
    // Past this line base is not empty, which base.back() relies on.
    if (real.IsEmpty() || rest.empty()) return real;
    const std::string base = real.ToUtf8();
    const std::string joined = base + (base.back() == '/' ? "" : "/") + rest;
    return wxString::FromUtf8(joined.data(), joined.size());
}

int64_t GetFileModificationTime(const wxString& path) {
    TFileInfo info;
    StatFile(NormalizePathCopy(path), info);
    return info.modificationTime;
}

bool GetFileTimes(const wxString& path, int64_t* accessTime, int64_t* modificationTime, int64_t* changeTime) {
    TFileInfo info;
    StatFile(NormalizePathCopy(path), info);
    if (accessTime) *accessTime = info.accessTime;
    if (modificationTime) *modificationTime = info.modificationTime;
    if (changeTime) *changeTime = info.changeTime;
    return true;
}

std::string RandomNamePart() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string part(6, ' ');
    // sizeof counts the terminating null, so 1 is taken off: the index runs from 0 to 61 over 62
    // characters.
    for (char& c : part)
        c = kLetters[arc4random_uniform(sizeof kLetters - 1)];
    return part;
}

int CreateExclusiveFile(const std::string& prefix, const std::string& suffix, unsigned mode,
                        std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + RandomNamePart() + suffix;
        // O_EXCL makes the open fail with EEXIST when the name is taken, even by a dangling link.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0) {
            path = name;
            return fd;
        }
        // Only a taken name is worth another try; a missing folder or a denied write would fail
        // the same way again.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

wxString CreateTempFile(const wxString& prefix, const wxString& suffix, unsigned mode) {
    std::string path;
    int fd = CreateExclusiveFile(prefix.ToUtf8(), suffix.ToUtf8(), 0600, path);
    if (fd < 0) {
        if (GetLogLevel() >= 0) {
            wxString reason = wxString::FromCStr(std::strerror(errno));
            Log(0, L"cannot create temporary file %s [%s]", (prefix + suffix).wc_str(), reason.wc_str());
        }
        return wxString();
    }
    // fchmod ignores the umask, so the file gets exactly the mode asked for. Until then it is open
    // to its owner alone.
    fchmod(fd, static_cast<mode_t>(mode));
    close(fd);
    return wxString::FromCStr(path.c_str());
}
