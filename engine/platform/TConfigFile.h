#pragma once

// Typed key/value settings in INI form. Keys are "section/name" (a bare name
// before any section header). The kind of a value is inferred from its text
// when it is read: "0"/"1" bool, digits int, digits with '.' double, anything
// else a string. Every setter saves at once, safely: through a fresh
// temporary file, keeping the previous file as ".bak" (FileReplacement.h).
//
// A save does not write the copy read at the start: under the file's lock,
// a lock file "<path>.lock" beside it that is never removed, it reads the
// file as it is on disk and applies only the keys this store has set since
// its last save. Keys written by hand and by other processes meanwhile stay,
// and two processes saving at once lose none of each other's keys. A file
// that exists but cannot be read whole is never saved over.

#include "platform/wxString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct TConfigEntry {
    static constexpr int32_t kString = 1;
    static constexpr int32_t kBool = 2;
    static constexpr int32_t kInt = 3;
    static constexpr int32_t kDouble = 4;

    int32_t kind = kString;
    wxString key;
    union {
        bool boolValue;
        int32_t intValue;
        double doubleValue = 0.0;
    };
    wxString text;
};

class TConfigFile {
public:
    // A missing file gives an empty store; an unreadable one gives what could
    // be read, logged, and a store that will not save. With allStrings every
    // value is a string.
    TConfigFile(const wxString& path, bool allStrings);
    // A store read from UTF-8 text; it has no file, so setters do not save.
    static TConfigFile ParseText(const char* bytes, size_t length, bool allStrings);

    // True when the key exists; numbers and bools are formatted. Otherwise the
    // output becomes the default when one is given.
    bool GetString(const wxString& key, wxString& out, const wchar_t* defaultValue = nullptr) const;
    bool GetBool(const wxString& key, bool& out) const;
    // Accepts a bool entry as 0 or 1.
    bool GetInt(const wxString& key, int& out) const;
    bool GetDouble(const wxString& key, double& out) const;
    // The kind of the key's entry, 0 when there is none.
    int HasKey(const wxString& key) const;

    void SetString(const wxString& key, const wxString& value);
    void SetWChars(const wxString& key, const wchar_t* value);
    void SetBool(const wxString& key, bool value);
    void SetInt(const wxString& key, int value);
    void SetDouble(const wxString& key, double value);

    // Writes the file as it is on disk with this store's keys set since the
    // last save, sorted by key; the store then holds what was written. True
    // when it is on disk. When the file cannot be read whole or the new file
    // cannot be written in full, the existing file stays as it is.
    bool Save();
    // Reads the file as it is on disk again (keys set and not yet saved keep
    // their values), then runs change, whose setters save as ever, holding
    // the file's lock throughout: no other store's save comes between what
    // the change read and what it wrote. False when the file could not be
    // read (change runs on the store as it was).
    bool UpdateFromDisk(const std::function<void()>& change);
    // Saves readable by the owner only (0600): the file, its temporary file
    // and its backup, also over an older file that others could read.
    void SetOwnerOnly(bool on) { m_ownerOnly = on; }

    const std::vector<TConfigEntry>& GetEntries() const { return m_entries; }
    // Empty for a store made from text.
    const wxString& GetPath() const { return m_path; }

private:
    enum class NumberReader { Standard, Simple };
    TConfigFile() = default;

    void ParseLine(const wxString& line, wxString& section, bool allStrings, NumberReader reader);
    bool Load();
    bool MergeFromDisk();
    void KeepKindsOfUnchangedValues(std::vector<TConfigEntry>& read) const;
    bool SaveLocked();
    const TConfigEntry* Find(const wxString& key) const;
    TConfigEntry& FindOrAppend(const wxString& key);
    // A setter's key: it is applied to the file at the next save.
    TConfigEntry& Set(const wxString& key, int32_t kind);
    std::vector<wxString> FormatLines() const;

    std::vector<TConfigEntry> m_entries;
    // The keys set since the last save, each once.
    std::vector<wxString> m_pending;
    wxString m_path;
    bool m_allStrings = false;
    bool m_ownerOnly = false;
    // The lock file's descriptor while this store holds the lock, else -1.
    int m_lock = -1;
};
