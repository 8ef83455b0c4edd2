#pragma once

// Typed key/value settings in INI form. Keys are "section/name" (a bare name
// before any section header). The kind of a value is inferred from its text
// when it is read: "0"/"1" bool, digits int, digits with '.' double, anything
// else a string. Every setter saves the whole file at once, safely: through a
// fresh temporary file, keeping the previous file as ".bak"
// (FileReplacement.h). A file that exists but cannot be read whole is never
// saved over: its store refuses to save.

#include "platform/wxString.h"

#include <cstddef>
#include <cstdint>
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

    // Writes the store, sorted by key; true when it is on disk. When the new
    // file cannot be written in full, the existing file stays as it is.
    bool Save();
    // Saves readable by the owner only (0600): the file, its temporary file
    // and its backup, also over an older file that others could read.
    void SetOwnerOnly(bool on) { m_ownerOnly = on; }

    const std::vector<TConfigEntry>& GetEntries() const { return m_entries; }

private:
    enum class NumberReader { Standard, Simple };
    TConfigFile() = default;

    void ParseLine(const wxString& line, wxString& section, bool allStrings, NumberReader reader);
    const TConfigEntry* Find(const wxString& key) const;
    TConfigEntry& FindOrAppend(const wxString& key);
    std::vector<wxString> FormatLines() const;

    std::vector<TConfigEntry> m_entries;
    wxString m_path;
    bool m_unreadable = false;
    bool m_ownerOnly = false;
};
