#pragma once

// The engine's byte stream over a file. A stream is a disk file (C stdio), or,
// in the player's network mode, a read-only file that the editor serves over
// the remote-debugger link: relative paths are then opened, read, tested and
// closed by "OPEN", "READ", "EXIS" and "CLOS" requests. Callers never see the
// difference.

#include "platform/FileReplacement.h"
#include "platform/wxString.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class TFileStream {
public:
    TFileStream() = default;
    // Opens the path for reading at once (OpenMode 1).
    explicit TFileStream(const wxString& path);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // mode is an fopen mode ("rb", "wb", "r+b"); remote files are read-only.
    // A local folder is not opened (errno EISDIR).
    bool Open(const wxString& path, const wxString& mode);
    // 1 "rb", 2 "wb", anything else "r+b".
    bool OpenMode(const wxString& path, int mode);
    // Writes a new version of a local file the safe way (FileReplacement.h):
    // Close puts it in place and reports whether it is on disk; Abandon, or
    // destruction before Close, leaves the file as it was.
    bool OpenReplacing(const wxString& path, TReplaceBackup backup, bool ownerOnly = false);
    void Abandon();

    // Bytes delivered; 0 when nothing is open.
    size_t Read(void* buffer, size_t count);
    size_t ReadBytes(void* buffer, size_t count) { return Read(buffer, count); }
    // Disk files only: a remote stream writes nothing and returns 0.
    size_t Write(const void* buffer, size_t count);
    size_t WriteString(const wxString& text);
    // The text as UTF-8 and "\r\n"; the count includes the line end.
    size_t WriteLine(const wxString& text);

    // whence 0 from the start, 1 from the current position, 2 back from the
    // end (length - offset). A remote target outside 0..length fails.
    bool Seek(int64_t offset, int whence);
    int64_t Tell();
    int64_t Length();
    bool Eof();
    // False when buffered data could not be written.
    bool Flush();
    bool IsOpened() const { return m_remote || m_file != nullptr; }
    // Closes a disk file, or releases a remote file on the editor's side. A
    // disk file whose buffered data could not be written gives false.
    bool Close();
    bool IsReplacing() const { return m_replacement != nullptr; }

private:
    bool OpenRemote(const std::string& utf8Path);

    FILE* m_file = nullptr;
    int64_t m_length = -1;
    int32_t m_position = 0;
    int32_t m_remoteHandle = 0;
    std::unique_ptr<unsigned char[]> m_content;
    std::unique_ptr<TFileReplacement> m_replacement; // owns m_file while replacing
    bool m_remote = false;
};

// Set once by the player's start-up when it was started with "net"; never cleared.
extern std::atomic<bool> NetworkFilesEnabled;

// True for an existing regular file, or, while the link is connected and the
// path is relative, when the editor says so (asked once per path per run).
bool FileExists(const wxString& path);

// The whole content of a file (opened like TFileStream::Open with "rb");
// empty when it cannot be opened or is empty.
std::string ReadFileToString(const char* utf8Path);

// Reads one decimal field ending in ';' of a link reply from pos; on success
// stores it, moves pos behind the ';' and returns true.
bool ParseSemicolonInt(int32_t& value, const std::string& reply, size_t& pos);
