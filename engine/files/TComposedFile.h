#pragma once

// One composed-file container: a game's main container, a part file, a
// savegame, or a container being built. The reading side: set up with a path
// and a password, the header and index are read and checked on first use
// (once, under the container's own lock), and entries are opened as ranges of
// the container file or copied into memory.
//
// A TES5 game's main container fills the process-wide main index, which
// covers the entries of all its part files; such a container keeps no entries
// of its own and serves entry numbers from that index.

#include "platform/TMutex.h"
#include "platform/wxString.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TFile;
class TMemoryBuffer;
class TMemoryFile;
class TProgressReceiver;

// From a path (with '/' separators) to the entry name handed out for it.
using FileEntryMap = std::map<std::wstring, wxString>;

struct TComposedEntry {
    wxString name;                 // empty for entries read from a file
    TMemoryBuffer* data = nullptr; // writing only; not owned
    int64_t offset = 0;
    int64_t length = 0;
    int64_t extra = 0;
    int64_t flags = 0;
};

// One record of the main index; the part number names the file.
struct TMainIndexRecord {
    uint32_t part = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t flags = 0;
};

struct TMainIndex {
    std::vector<uint32_t> hashes; // ascending
    std::vector<TMainIndexRecord> records;

    bool IsEmpty() const { return hashes.empty(); }
    void Clear() {
        hashes.clear();
        records.clear();
    }
    // The position of the first record of the hash; -1 when there is none.
    int64_t Find(uint32_t hash) const;
};

// The process-wide index of the running TES5 game.
TMainIndex& GetMainIndex();

class TComposedFile {
public:
    TComposedFile() = default;
    ~TComposedFile() = default;
    TComposedFile(const TComposedFile&) = delete;
    TComposedFile& operator=(const TComposedFile&) = delete;

    // Part -1: the path as given, initialised at once (the result of Init).
    // Part 0 or more: the part number in three digits is appended to the
    // extension (".ks" becomes ".ks003"), read on first use. Other negative
    // parts: the path as given, read on first use.
    bool Setup(const wxString& path, const wxString& password, int64_t part);
    // Reads and checks header and index unless that is done; every entry
    // operation calls it first while needed and goes on whatever it returns.
    bool Init();

    bool OpenEntry(TFile& file, const wxString& name, int64_t number);
    // The stored bytes exactly as they are (no flag undone). A short read
    // leaves the memory file empty and still answers true.
    bool LoadEntryToMemory(TMemoryFile& memory, const wxString& name, int64_t number);
    // Copies an own entry to a new file in the temporary folder named after
    // name and extension; its path goes to outPath.
    bool ExtractEntry(int64_t number, wxString& outPath, const wxString& name, const wxString& extension);

    const TComposedEntry* GetEntry(int64_t position);
    // Without initialising.
    int64_t GetEntryCount() const { return static_cast<int64_t>(m_entries.size()); }

    const wxString& GetPath() const { return m_path; }
    void SetPath(const wxString& path) { m_path = path; }
    const wxString& GetPassword() const { return m_password; }
    void SetPassword(const wxString& password) { m_password = password; }
    int64_t GetPart() const { return m_part; }
    void SetPart(int64_t part) { m_part = part; }
    uint32_t GetKind() const { return m_kind; }
    void SetKind(uint32_t kind) { m_kind = kind; }
    bool IsVersion5() const { return m_version5; }
    bool IsMissing() const { return m_missing; }
    // The container's own list: read entries, or those added for writing.
    std::vector<TComposedEntry>& GetEntries() { return m_entries; }
    const std::vector<uint32_t>& GetHashes() const { return m_hashes; }

    // Writing only (ComposedFileWriter.cpp): collect entries (files on disk
    // or byte buffers), hand out their entry names and write the container.
    const wxString& GetPrefixPath() const { return m_prefixPath; }
    void SetPrefixFile(const wxString& path) { m_prefixPath = path; }
    bool GetWriteHeader() const { return m_writeHeader; }
    void SetWriteHeader(bool on) { m_writeHeader = on; }
    void ClearEntries() { m_entries.clear(); }
    void ResetIndex(int64_t part, uint32_t kind, bool writeHeader);
    void ResetIndexForPath(int64_t part, const wxString& path, bool writeHeader, bool numbered);
    // "%s#%c#%03ld#%05ld#" with name, the container's kind letter, part and number.
    wxString MakeEntryName(const wxString& name, int64_t number) const;
    // The extension of the container's files by kind and part; empty for kinds 4, 7, 8.
    wxString GetPartExtension() const;
    // Both refuse (false, with a message naming the entry) flags that no reader
    // could undo: picture sizes (0x08) on an entry not stored plain, a companion
    // (0x40) for a buffer. The buffer is not owned and must live until the
    // container is written.
    bool AddBuffer(TMemoryBuffer* buffer, const wxString& name, wxString& entryName, uint64_t flags);
    // A file added twice through one path map gives one entry.
    bool AddFile(const wxString& path, wxString& entryName, FileEntryMap& paths, uint64_t flags);
    // listing (may be null) receives entry names and frame lines; parts (may be
    // null) are every container of a split game, this one included.
    bool Write(bool withIndex, const wxString& path, const wxString& password, wxString* listing,
               TProgressReceiver* progress, const std::vector<TComposedFile*>* parts);
    bool Save(bool withIndex, const wxString& password, wxString* listing, TProgressReceiver* progress,
              const std::vector<TComposedFile*>* parts);

private:
    struct TRecordChoice {
        int64_t offset = 0;
        int64_t length = 0;
        int64_t flags = 0;
        int64_t extra = 0;
        bool own = false;
    };

    bool InitLocked();
    bool FailOpen(const wchar_t* reason);
    void ParseIndex(const uint8_t* block, uint32_t count, bool version5);
    bool Succeed();
    bool Fail();
    void EnsureInit();
    bool ChooseRecord(int64_t number, TRecordChoice& choice) const;

    std::vector<uint32_t> m_hashes;
    std::vector<TComposedEntry> m_entries;
    wxString m_path;
    wxString m_prefixPath;
    int64_t m_part = 0;
    uint32_t m_kind = 0;
    bool m_writeHeader = false;
    wxString m_password;
    std::atomic<bool> m_needsInit{false};
    std::atomic<bool> m_missing{false};
    TMutex m_mutex;
    bool m_version5 = false;
    // The file's length when the index was read: entry ranges are checked
    // against it without measuring the file again for every entry.
    int64_t m_fileLength = -1;
};
