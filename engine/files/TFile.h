#pragma once

// The engine's handle on a stored file: a whole disk file, or a byte range of
// one (an entry inside a container) read as if it were a file of its own.
// Position, size and end of file count inside the range and no read passes its
// end. A range also carries what the container hands over with its entry: the
// entry flags, the extra value, the container's password and the name asked
// for. TFile decodes nothing: each reader undoes what the flags announce.

#include "platform/TFileStream.h"
#include "platform/wxString.h"

#include <cstdint>

class TMemoryBuffer;

// How the stored bytes of a container entry were made from their source.
enum TEntryFlag : uint64_t {
    kEntryCompressed = 0x01,
    kEntryScrambled = 0x02,
    kEntryHeadScrambled = 0x04, // only the first 300 bytes
    kEntryPictureSizeScrambled = 0x08,
    kEntryChunked = 0x10,           // 8 MiB pieces, each compressed on its own
    kEntryMeasuredAtWriting = 0x20, // never stored
    kEntryWithCompanion = 0x40,     // a zero byte and the ".tsv" file follow
};

class TFile {
public:
    TFile() = default;
    virtual ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // A game file by name, from the registered containers or from the game's
    // folder (see ComposedFileRegistry.h).
    bool Open(const wxString& name);
    bool OpenPath(const wxString& path);
    // [start, start + length) of a disk file; the range must lie inside the
    // file. A caller that knows the file's length passes it (measuring it
    // costs as much as opening the file).
    bool OpenRange(const wxString& path, const wxString& password, int64_t start, int64_t length,
                   int64_t fileLength = -1);
    // Writing makes a new version of the file (FileReplacement.h): Commit (or
    // Close) puts it in place whole, Abandon (or destruction) leaves the file
    // as it was. The previous version is kept as ".bak" when asked.
    bool OpenForWriting(const wxString& path, TReplaceBackup backup = kNoBackup);
    void Close();
    // Closes a file open for writing: true when all of it is on disk.
    bool Commit();
    void Abandon();
    bool IsOpened() const { return m_stream.IsOpened(); }

    // whence 0 from the start of the range, 1 from the position, 2 from its end.
    bool Seek(int64_t offset, int whence);
    int64_t Tell() const { return m_openState != 0 ? m_position : 0; }
    // -1 when unknown (closed, or open for writing).
    int64_t GetSize() const { return m_length; }
    bool Eof();

    int64_t Read(void* destination, int64_t n);
    bool GetChar(uint8_t& value) { return ReadByte(value); }
    bool ReadByte(uint8_t& value);
    bool ReadBE16(uint16_t& value);
    bool ReadBE16(int16_t& value);
    // Sign-extended: FF FF FF FE reads as -2.
    bool ReadBE32(int64_t& value);
    bool ReadBE32(int32_t& value);
    // Replaces the buffer's contents with up to size bytes from the position
    // (the rest of the range when size is 0); the count read.
    int64_t ReadAll(TMemoryBuffer& buffer, uint64_t size);
    bool CopyTo(const wxString& destinationPath);

    // Writing (open for writing): the position counts what was written.
    int64_t WriteBuffer(const TMemoryBuffer& buffer, bool uncounted = false);
    // The stored form of one container entry, from a disk file or a buffer.
    bool AppendFileEntry(const wxString& sourcePath, const wxString& password, uint64_t flags,
                         int64_t& storedLength);
    bool AppendBufferEntry(TMemoryBuffer& buffer, const wxString& password, uint64_t flags,
                           int64_t& storedLength);

    void SetEntryFlags(uint64_t flags) { m_entryFlags = flags; }
    uint64_t GetEntryFlags() const { return m_entryFlags; }
    void SetEntryExtra(uint64_t value) { m_entryExtra = value; }
    uint64_t GetEntryExtra() const { return m_entryExtra; }
    bool IsCompressed() const { return (m_entryFlags & kEntryCompressed) != 0; }
    bool IsScrambled() const { return (m_entryFlags & kEntryScrambled) != 0; }
    bool HasScrambledPictureSize() const { return (m_entryFlags & kEntryPictureSizeScrambled) != 0; }
    bool IsChunked() const { return (m_entryFlags & kEntryChunked) != 0; }

    void SetName(const wxString& name);
    const wxString& GetNameRef() const { return m_name; }
    const wxString& GetPathRef() const { return m_path; }
    const wxString& GetPassword() const { return m_password; }
    TFileStream& GetStream() { return m_stream; }

protected:
    int m_openState = 0; // 0 closed, 1 reading, 2 writing

private:
    // The one rule every read follows; the count delivered, -1 when refused.
    int64_t ReadChecked(void* destination, int64_t n);
    bool ReadExact(uint8_t* destination, int64_t n);
    void CloseStream();
    bool OpenStream(const wxString& path);
    bool WritePlainCopy(const wxString& sourcePath, const wxString& password, uint64_t flags);
    bool WriteChunked(const wxString& sourcePath, const wxString& password, uint64_t flags,
                      int64_t& storedLength);
    bool WriteCompressedWhole(const wxString& sourcePath, const wxString& password, uint64_t flags,
                              int64_t& storedLength);
    int64_t WriteBytes(const void* data, uint64_t n);

    TFileStream m_stream;
    wxString m_path;
    wxString m_name;
    uint64_t m_entryFlags = 0;
    int64_t m_start = 0;
    int64_t m_position = 0;
    int64_t m_length = -1;
    uint64_t m_entryExtra = 0;
    wxString m_password;
};
