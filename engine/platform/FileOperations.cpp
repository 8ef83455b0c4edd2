#include "platform/FileOperations.h"

#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool CopyTargetIsRegularFile(const std::string& utf8Path) {
    struct stat info;
    return stat(utf8Path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Copies until the source is exhausted; false at the first short write.
bool CopyFileContent(FILE* from, FILE* to) {
    char block[8192];
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, from);
        if (got == 0) return !std::ferror(from);
        if (std::fwrite(block, 1, got, to) != got) return false;
    }
}

} // namespace

bool CopyFile(const wxString& source, const wxString& destination) {
    // Always local: a copy never goes over the debugger link.
    std::string to = destination.ToUtf8();
    FILE* in = std::fopen(source.ToUtf8().c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    bool copied = CopyFileContent(in, out);
    std::fclose(in);
    // Buffered data reaches the disk at fclose, where a full disk shows too.
    copied = std::fclose(out) == 0 && copied;
    if (copied) return true;
    if (GetLogLevel() >= 0) Log(0, L"couldn't copy %s to %s", source.wc_str(), destination.wc_str());
    if (CopyTargetIsRegularFile(to)) unlink(to.c_str());
    return false;
}

bool RemoveFile(const wxString& path) {
    if (unlink(path.ToUtf8().c_str()) == 0) return true;
    if (GetLogLevel() >= 0) Log(0, L"couldn't unlink %s", path.wc_str());
    return false;
}

bool RenameFile(const wxString& oldPath, const wxString& newPath) {
    if (std::rename(oldPath.ToUtf8().c_str(), newPath.ToUtf8().c_str()) == 0) return true;
    if (GetLogLevel() >= 0) Log(0, L"couldn't rename %s to %s", oldPath.wc_str(), newPath.wc_str());
    return false;
}

void StatFile(const wxString& path, TFileInfo& info) {
    info = TFileInfo{};
    struct stat st;
    if (stat(path.ToUtf8().c_str(), &st) != 0) return;
    info.device = static_cast<uint32_t>(st.st_dev);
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

wxString CreateTempFile(const wxString& prefix, const wxString& suffix, unsigned mode) {
    std::string suffixUtf8 = suffix.ToUtf8();
    std::string name = prefix.ToUtf8() + "XXXXXX" + suffixUtf8;
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    int fd = mkstemps(pattern.data(), static_cast<int>(suffixUtf8.size()));
    if (fd < 0) {
        if (GetLogLevel() >= 0) {
            wxString reason = wxString::FromCStr(std::strerror(errno));
            Log(0, L"cannot create temporary file %s [%s]", (prefix + suffix).wc_str(), reason.wc_str());
        }
        return wxString();
    }
    fchmod(fd, static_cast<mode_t>(mode));
    close(fd);
    return wxString::FromCStr(pattern.data());
}
