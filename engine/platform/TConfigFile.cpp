// Reading, typing and safe saving of INI settings files, each save under
// the file's lock.

#include "platform/TConfigFile.h"

#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/TTextFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <unordered_map>

namespace {

bool ConfigIsDigit(wchar_t ch) {
    return ch >= L'0' && ch <= L'9';
}

// Numbers are digits and dots only: a sign or an exponent makes a string, and
// so does a leading 0 not followed by '.', so "007" keeps its zeros.
bool ConfigLooksNumeric(const wxString& value) {
    if (value.IsEmpty()) return false;
    for (const wchar_t* c = value.wc_str(); *c; ++c) {
        if (!ConfigIsDigit(*c) && *c != L'.') return false;
    }
    return !(value.GetChar(0) == L'0' && value.GetChar(1) != L'.');
}

bool ConfigHasDot(const wxString& value) {
    return std::wcschr(value.wc_str(), L'.') != nullptr;
}

bool ConfigStandardInt(const wxString& value, int32_t& out) {
    errno = 0;
    wchar_t* end = nullptr;
    long parsed = std::wcstol(value.wc_str(), &end, 10);
    if (end == value.wc_str() || errno == ERANGE || parsed > INT32_MAX || parsed < INT32_MIN) return false;
    out = static_cast<int32_t>(parsed);
    return true;
}

// Stops at the first character it cannot use, so "1.2.3" gives 1.2.
bool ConfigStandardDouble(const wxString& value, double& out) {
    wchar_t* end = nullptr;
    out = std::wcstod(value.wc_str(), &end);
    return end != value.wc_str();
}

bool ConfigSimpleInt(const wxString& value, int32_t& out) {
    int64_t total = 0;
    for (const wchar_t* c = value.wc_str(); ConfigIsDigit(*c); ++c) {
        total = total * 10 + (*c - L'0');
        if (total > INT32_MAX) return false;
    }
    out = static_cast<int32_t>(total);
    return true;
}

// Leading digits, then the digits after one '.' divided by 10 to their count.
// Fraction digits beyond the 18th cannot change a double and are not read.
bool ConfigSimpleDouble(const wxString& value, double& out) {
    const wchar_t* c = value.wc_str();
    double whole = 0.0;
    for (; ConfigIsDigit(*c); ++c)
        whole = whole * 10.0 + (*c - L'0');
    uint64_t fraction = 0;
    double scale = 1.0;
    if (*c == L'.') {
        for (++c; ConfigIsDigit(*c) && scale < 1e18; ++c) {
            fraction = fraction * 10 + static_cast<uint64_t>(*c - L'0');
            scale *= 10.0;
        }
    }
    out = whole + static_cast<double>(fraction) / scale;
    return true;
}

// The file keeps one backslash as two: a run of n backslashes reads back as n.
wxString ConfigUnescapeBackslashes(const wxString& text) {
    return ReplaceAllFrom(text, wxString(L"\\\\"), wxString(L"\\"), 0);
}

wxString ConfigEscapeValue(const wxString& text) {
    wxString escaped = ReplaceAllFrom(text, wxString(L"\\"), wxString(L"\\\\"), 0);
    // A line end inside a value would start a line of its own, with keys of
    // its own, when the file is read again.
    wchar_t* chars = escaped.WritableChars();
    for (size_t i = 0; i < escaped.Len(); ++i) {
        if (chars[i] == L'\r' || chars[i] == L'\n') chars[i] = L' ';
    }
    return escaped;
}

bool ConfigHasSection(const wxString& key) {
    return std::wcschr(key.wc_str(), L'/') != nullptr;
}

// Bare keys first, so they are written before any section header and read
// back without a section; then by key. Equal keys keep their order, so the
// one that lookups find stays first.
bool ConfigKeyOrder(const TConfigEntry& a, const TConfigEntry& b) {
    bool aSection = ConfigHasSection(a.key);
    bool bSection = ConfigHasSection(b.key);
    if (aSection != bSection) return !aSection;
    return a.key.Cmp(b.key) < 0;
}

wxString ConfigFormatValue(const TConfigEntry& entry) {
    switch (entry.kind) {
    case TConfigEntry::kBool:
        return wxString(entry.boolValue ? L"1" : L"0");
    case TConfigEntry::kInt:
        return wxString::Format(L"%d", entry.intValue);
    case TConfigEntry::kDouble:
        return wxString::Format(L"%g", entry.doubleValue);
    default:
        return ConfigEscapeValue(entry.text);
    }
}

bool ConfigWriteLines(const wxString& path, const std::vector<wxString>& lines, bool ownerOnly) {
    TFileStream stream;
    if (!stream.OpenReplacing(path, kKeepBackup, ownerOnly)) return false;
    for (const wxString& line : lines) {
        size_t expected = line.ToUtf8().size() + 2;
        if (stream.WriteLine(line) != expected) {
            stream.Abandon();
            return false;
        }
    }
    return stream.Close();
}

// The exclusive lock of a settings file for one save or one update: a
// flock on "<path>.lock". The lock file stays: a save that removed it could
// let the next two saves lock two different files. One the store holds
// already (a save inside an update) is not taken again, which flock would
// refuse to the same process through a second descriptor.
class ConfigLock {
public:
    ConfigLock(const wxString& path, int& held) : m_held(held) {
        if (held >= 0) return;
        const std::string lockPath = path.ToUtf8() + ".lock";
        // A link planted under the name is not followed.
        const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        int locked = fd < 0 ? -1 : flock(fd, LOCK_EX);
        while (locked != 0 && fd >= 0 && errno == EINTR) locked = flock(fd, LOCK_EX);
        if (locked == 0) {
            held = fd;
            m_owned = true;
            return;
        }
        const int error = errno;
        if (fd >= 0) close(fd);
        if (GetLogLevel() >= 0)
            Log(0, L"couldn't lock settings file %s: %s", path.wc_str(),
                wxString::FromCStr(std::strerror(error)).wc_str());
    }
    ~ConfigLock() {
        if (!m_owned) return;
        close(m_held);
        m_held = -1;
    }
    ConfigLock(const ConfigLock&) = delete;
    ConfigLock& operator=(const ConfigLock&) = delete;

    bool Held() const { return m_held >= 0; }

private:
    int& m_held;
    bool m_owned = false;
};

} // namespace

TConfigFile::TConfigFile(const wxString& path, bool allStrings) : m_path(path), m_allStrings(allStrings) {
    if (!Load() && GetLogLevel() >= 0) Log(0, L"couldn't read settings file %s", path.wc_str());
}

// The file's entries in place of the store's. False when the file is there
// but could not be read whole: what was read must not be saved over it. One
// missing when it was opened is simply new, even if another process's save
// has put it in place since.
bool TConfigFile::Load() {
    TTextFile file(m_path);
    const bool read = file.Reload() || errno == ENOENT || !FileExists(m_path);
    m_entries.clear();
    wxString section;
    for (int i = 0; i < file.GetLineCount(); ++i) {
        wxString line = i == 0 ? file.GetFirstLine() : file.GetNextLine();
        ParseLine(line, section, m_allStrings, NumberReader::Standard);
    }
    return read;
}

// The file as it is on disk, with the keys set since the last save applied
// over it; false, the store unchanged, when the file could not be read.
bool TConfigFile::MergeFromDisk() {
    TConfigFile disk;
    disk.m_path = m_path;
    disk.m_allStrings = m_allStrings;
    if (!disk.Load()) return false;
    KeepKindsOfUnchangedValues(disk.m_entries);
    for (const wxString& key : m_pending) {
        if (const TConfigEntry* mine = Find(key)) disk.FindOrAppend(key) = *mine;
    }
    m_entries = std::move(disk.m_entries);
    return true;
}

// A value the file holds as this store would write it keeps the kind the
// store has for it: a bool set as one stays one, though an all-strings
// store reads "1" back as text, and so does a double 0, which reads back as
// a bool. A value changed outside takes the kind its text gives.
void TConfigFile::KeepKindsOfUnchangedValues(std::vector<TConfigEntry>& read) const {
    std::unordered_map<std::wstring, const TConfigEntry*> mine;
    for (const TConfigEntry& entry : m_entries)
        mine.emplace(std::wstring(entry.key.wc_str(), entry.key.Len()), &entry);
    for (TConfigEntry& entry : read) {
        const auto found = mine.find(std::wstring(entry.key.wc_str(), entry.key.Len()));
        if (found == mine.end() || found->second->kind == entry.kind) continue;
        if (ConfigFormatValue(*found->second) == ConfigFormatValue(entry)) entry = *found->second;
    }
}

TConfigFile TConfigFile::ParseText(const char* bytes, size_t length, bool allStrings) {
    TConfigFile store;
    wxString text = wxString::FromUtf8(bytes, length);
    text.Replace(wxString(L"\r"), wxString(), true);
    wxString section;
    for (const wxString& line : SplitString(text, L'\n'))
        store.ParseLine(line, section, allStrings, NumberReader::Simple);
    return store;
}

void TConfigFile::ParseLine(const wxString& line, wxString& section, bool allStrings, NumberReader reader) {
    size_t length = line.Len();
    if (length < 3) return;
    if (line.GetChar(0) == L'[' && line.GetChar(static_cast<int>(length - 1)) == L']') {
        section = line.Mid(1, static_cast<int>(length - 2));
        return;
    }
    int equals = line.Find(wxString(L"="));
    if (equals < 0) return;
    TConfigEntry entry;
    wxString name = line.Left(equals);
    entry.key = section.IsEmpty() ? name : section + L"/" + name;
    wxString value = line.Mid(equals + 1);
    bool numeric = !allStrings && ConfigLooksNumeric(value);
    bool standard = reader == NumberReader::Standard;
    if (!allStrings && (value == wxString(L"0") || value == wxString(L"1"))) {
        entry.kind = TConfigEntry::kBool;
        entry.boolValue = value == wxString(L"1");
    } else if (numeric && !ConfigHasDot(value) &&
               (standard ? ConfigStandardInt(value, entry.intValue)
                         : ConfigSimpleInt(value, entry.intValue))) {
        entry.kind = TConfigEntry::kInt;
    } else if (numeric && ConfigHasDot(value) &&
               (standard ? ConfigStandardDouble(value, entry.doubleValue)
                         : ConfigSimpleDouble(value, entry.doubleValue))) {
        entry.kind = TConfigEntry::kDouble;
    } else {
        // Also numbers that do not convert (beyond 32 bits, a lone '.'): the
        // text is kept rather than a wrong number.
        entry.kind = TConfigEntry::kString;
        entry.text = ConfigUnescapeBackslashes(value);
    }
    m_entries.push_back(entry);
}

const TConfigEntry* TConfigFile::Find(const wxString& key) const {
    for (const TConfigEntry& entry : m_entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

TConfigEntry& TConfigFile::FindOrAppend(const wxString& key) {
    for (TConfigEntry& entry : m_entries) {
        if (entry.key == key) return entry;
    }
    m_entries.emplace_back();
    m_entries.back().key = key;
    return m_entries.back();
}

bool TConfigFile::GetString(const wxString& key, wxString& out, const wchar_t* defaultValue) const {
    const TConfigEntry* entry = Find(key);
    if (!entry) {
        if (defaultValue) out = defaultValue;
        return false;
    }
    switch (entry->kind) {
    case TConfigEntry::kString:
        out = entry->text;
        break;
    case TConfigEntry::kBool:
        out = wxString::Format(L"%d", entry->boolValue ? 1 : 0);
        break;
    case TConfigEntry::kInt:
        out = wxString::Format(L"%d", entry->intValue);
        break;
    case TConfigEntry::kDouble:
        out = wxString::Format(L"%f", entry->doubleValue);
        break;
    default:
        break;
    }
    return true;
}

bool TConfigFile::GetBool(const wxString& key, bool& out) const {
    const TConfigEntry* entry = Find(key);
    if (!entry || entry->kind != TConfigEntry::kBool) return false;
    out = entry->boolValue;
    return true;
}

bool TConfigFile::GetInt(const wxString& key, int& out) const {
    const TConfigEntry* entry = Find(key);
    if (!entry) return false;
    if (entry->kind == TConfigEntry::kInt) {
        out = entry->intValue;
        return true;
    }
    if (entry->kind != TConfigEntry::kBool) return false;
    out = entry->boolValue ? 1 : 0;
    return true;
}

bool TConfigFile::GetDouble(const wxString& key, double& out) const {
    const TConfigEntry* entry = Find(key);
    if (!entry || entry->kind != TConfigEntry::kDouble) return false;
    out = entry->doubleValue;
    return true;
}

int TConfigFile::HasKey(const wxString& key) const {
    const TConfigEntry* entry = Find(key);
    return entry ? entry->kind : 0;
}

TConfigEntry& TConfigFile::Set(const wxString& key, int32_t kind) {
    if (std::find(m_pending.begin(), m_pending.end(), key) == m_pending.end()) m_pending.push_back(key);
    TConfigEntry& entry = FindOrAppend(key);
    entry.kind = kind;
    return entry;
}

void TConfigFile::SetString(const wxString& key, const wxString& value) {
    Set(key, TConfigEntry::kString).text = value;
    Save();
}

void TConfigFile::SetWChars(const wxString& key, const wchar_t* value) {
    SetString(key, value ? wxString(value) : wxString());
}

void TConfigFile::SetBool(const wxString& key, bool value) {
    Set(key, TConfigEntry::kBool).boolValue = value;
    Save();
}

void TConfigFile::SetInt(const wxString& key, int value) {
    Set(key, TConfigEntry::kInt).intValue = value;
    Save();
}

void TConfigFile::SetDouble(const wxString& key, double value) {
    Set(key, TConfigEntry::kDouble).doubleValue = value;
    Save();
}

std::vector<wxString> TConfigFile::FormatLines() const {
    std::vector<wxString> lines;
    wxString section;
    for (const TConfigEntry& entry : m_entries) {
        if (entry.kind < TConfigEntry::kString || entry.kind > TConfigEntry::kDouble) continue;
        // The section ends at the first '/': the name keeps any further ones,
        // so "a/b/c" reads back as the same key.
        int slash = entry.key.Find(wxString(L"/"));
        wxString entrySection = slash < 0 ? wxString() : entry.key.Left(slash);
        wxString name = slash < 0 ? entry.key : entry.key.Mid(slash + 1);
        if (entrySection != section) {
            lines.push_back(L"[" + entrySection + L"]");
            section = entrySection;
        }
        lines.push_back(name + L"=" + ConfigFormatValue(entry));
    }
    return lines;
}

bool TConfigFile::Save() {
    // A store made from text has no file to write.
    if (m_path.IsEmpty()) return false;
    ConfigLock lock(m_path, m_lock);
    return lock.Held() && SaveLocked();
}

bool TConfigFile::SaveLocked() {
    if (!MergeFromDisk()) {
        if (GetLogLevel() >= 0)
            Log(0, L"couldn't save %s: it could not be read, so saving would lose the settings it holds",
                m_path.wc_str());
        return false;
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), ConfigKeyOrder);
    if (!ConfigWriteLines(m_path, FormatLines(), m_ownerOnly)) return false;
    m_pending.clear();
    return true;
}

bool TConfigFile::UpdateFromDisk(const std::function<void()>& change) {
    if (m_path.IsEmpty()) {
        change();
        return false;
    }
    ConfigLock lock(m_path, m_lock);
    const bool read = lock.Held() && MergeFromDisk();
    change();
    return read;
}
