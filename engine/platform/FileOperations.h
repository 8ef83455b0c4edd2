#pragma once

// Whole-file operations on local files: copy, remove, rename, read, the stat
// record and times, and the creation of fresh temporary files.

#include "platform/wxString.h"

#include <cstdint>
#include <optional>
#include <string>

// What stat tells about a file; every field 0 when stat fails.
struct TFileInfo {
    uint32_t device;
    uint16_t inode;
    uint32_t mode;
    uint32_t linkCount;
    uint32_t userId;
    uint32_t groupId;
    uint32_t specialDevice;
    uint32_t size; // low 32 bits of the size in bytes
    int64_t blockSize;
    int64_t blockCount;
    int64_t accessTime;
    int64_t modificationTime;
    int64_t changeTime;
};

// False when either file cannot be opened or the copy cannot be written in
// full (a full disk); the destination then keeps what it held before, since
// the copy replaces it as every save does (FileReplacement.h).
bool CopyFile(const wxString& source, const wxString& destination);
// Both log "couldn't unlink %s" / "couldn't rename %s to %s" on failure.
bool RemoveFile(const wxString& path);
bool RenameFile(const wxString& oldPath, const wxString& newPath);

void StatFile(const wxString& path, TFileInfo& info);
// What a regular file's stat says of its version, its times to the
// nanosecond: what was read from the file still holds while this is equal.
struct TFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    int64_t changeSeconds = 0;
    int64_t changeNanoseconds = 0;

    bool operator==(const TFileStamp&) const = default;
};
// False, the stamp left alone, when the path names no regular file.
bool StampRegularFile(const wxString& path, TFileStamp& stamp);
// What reading a whole regular file came to; the failures keep errno's code.
struct TFileRead {
    enum Result { kRead, kNoRegularFile, kCannotOpen, kCannotRead, kTooLarge };
    Result result = kNoRegularFile;
    int error = 0;
};
// The file's whole content, for a caller that would otherwise stat it first:
// its one open proves it. A path that names no regular file (missing, a
// folder, a pipe) is never read from and leaves content empty.
TFileRead ReadRegularFile(const wxString& path, std::string& content);
// The same with a limit: a file of more than maxBytes is refused (kTooLarge,
// content empty) by its size before anything is read, and one that grows
// past the limit while it is read is refused too.
TFileRead ReadRegularFile(const wxString& path, std::string& content, size_t maxBytes);
// The same read with the limit, of a path none of whose parts is a link, in
// one open that proves both. Nothing, and nothing read, when a part is a
// link, when the path cannot be opened (missing, say) or when the system
// cannot tell: the caller then resolves the path itself.
std::optional<TFileRead> ReadLinkFreeRegularFile(const wxString& path, std::string& content, size_t maxBytes);
// The path with every link, "." and ".." resolved, of an existing file or
// folder; empty when it does not exist or cannot be resolved.
wxString RealPath(const wxString& path);
// The real path of the entry name (a plain name: no '/', "." or "..") of a
// folder whose path is real already: the two joined when the entry is no
// link, which one lstat tells, else the entry's RealPath; empty when the
// entry does not exist or cannot be resolved. A regular file that is no
// link comes with its stamp, which the lstat gave.
struct TEntryPath {
    wxString real;
    bool stamped = false;
    TFileStamp stamp;
};
TEntryPath RealPathOfEntry(const wxString& realFolder, const wxString& name);
// Whether the real path lies in the real folder or is the folder itself.
// Both must be resolved already (RealPath): the test is on their text.
bool IsRealPathWithin(const wxString& realPath, const wxString& realFolder);
// Where a write to path lands once the links on its way are followed: the
// real path of its deepest existing part with the missing rest appended.
// Empty when a part is a link that leads nowhere or cannot be resolved.
wxString ResolvedWritePath(const wxString& path);
// Whether both paths name one existing file (the same device and inode),
// whatever their spelling: "./", a link or a second name.
bool IsSameExistingFile(const wxString& first, const wxString& second);
// 0 for a missing file.
int64_t GetFileModificationTime(const wxString& path);
// Fills the outputs that are not null (0 for a missing file); always true.
bool GetFileTimes(const wxString& path, int64_t* accessTime, int64_t* modificationTime, int64_t* changeTime);

// Creates a new, empty file named prefix + six unpredictable characters +
// suffix, atomically (it never opens an existing file or follows a link), with
// the given permission bits, and returns its path; empty (logged) on failure.
wxString CreateTempFile(const wxString& prefix, const wxString& suffix, unsigned mode = 0600);
// Six unpredictable letters and digits, the variable part of such names.
std::string RandomNamePart();
// The same at the system level: the UTF-8 path goes to path and the open,
// write-only descriptor is returned; -1 with errno set on failure. The mode
// goes to open, so the process's umask applies to it.
int CreateExclusiveFile(const std::string& prefix, const std::string& suffix, unsigned mode,
                        std::string& path);
