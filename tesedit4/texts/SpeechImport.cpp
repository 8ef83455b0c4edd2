/*
 * Finds speech files whose names carry a text id, copies them where the choices say, and links
 * them to the texts in one language. The work has two phases: CollectSpeechImports scans the
 * folder, copies files and only records assignments, reading the store without changing it;
 * ApplySpeechImports later writes those assignments into the texts. Within the scan, each file
 * passes from File to Import, which computes its target with SpeechTargetPath and copies if
 * needed, and then to Assign. Paths are compared as strings, so they are normalized to forward
 * slashes first.
 */
#include "texts/SpeechImport.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TDir.h"
#include "platform/wxFileName.h"

#include <charconv>
#include <map>
#include <string_view>
#include <utility>

namespace {

constexpr const wchar_t* kSpeechExtensions[] = {L"mp3", L"ogg", L"opus", L"wav", L"aac", L"m4a"};

// The view points into the string's own buffer, so it must not outlive the string or be used after
// a change to it.
std::wstring_view View(const wxString& text) {
    return std::wstring_view(text.wc_str(), text.Len());
}

// Up to and including the last '/'; empty without one.
wxString DirectoryPart(const wxString& path) {
    const size_t slash = View(path).rfind(L'/');
    return slash == std::wstring_view::npos ? wxString() : wxString(path.wc_str(), slash + 1);
}

wxString FileNamePart(const wxString& path) {
    const size_t slash = View(path).rfind(L'/');
    return slash == std::wstring_view::npos ? path : wxString(path.wc_str() + slash + 1);
}

// The text after the last '.', empty without one.
wxString ExtensionOf(const wxString& name) {
    const size_t dot = View(name).rfind(L'.');
    return dot == std::wstring_view::npos ? wxString() : wxString(name.wc_str() + dot + 1);
}

// Cuts at the last dot only: "12_a.b.wav" gives "12_a.b". A name such as ".wav" gives an empty
// stem, which File skips.
wxString StemOf(const wxString& name) {
    const size_t dot = View(name).rfind(L'.');
    return dot == std::wstring_view::npos ? name : wxString(name.wc_str(), dot);
}

wxString WithExtension(const wxString& stem, const wxString& extension) {
    if (extension.IsEmpty()) return stem;
    wxString name = stem;
    name += L'.';
    name += extension;
    return name;
}

wxString Normalized(wxString path) {
    NormalizePath(path);
    return path;
}

wxString WithSlash(const wxString& directory) {
    const std::wstring_view view = View(directory);
    // Already in the form: nothing to make again, file after file.
    if (!view.empty() && view.back() == L'/' && view.find(L'\\') == std::wstring_view::npos &&
        view.find(L"//") == std::wstring_view::npos)
        return directory;
    wxString path = directory;
    path += L'/';
    return Normalized(path);
}

// Every component of the path's directory part, the one to replace
// exchanged (or dropped for an empty replacement), each followed by '/'.
wxString ReplaceDirectoryComponent(const wxString& path, const TSpeechImportChoices& choices) {
    wxString copy = path;
    const wxArrayString components = SplitPathDirectories(copy);
    wxString result;
    for (const wxString& component : components) {
        // Components are compared whole, and each match is exchanged: replacing "en" by "de" turns
        // "speech/en/enemy/" into "speech/de/enemy/".
        const wxString& kept = component == choices.replaceDirectory ? choices.replacement : component;
        if (kept.IsEmpty()) continue;
        result += kept;
        result += L'/';
    }
    return result;
}

// The result may still end in a file name: the Reference mode returns the whole path of the
// existing speech file, and SpeechTargetPath cuts the name off afterwards. An empty result means
// no directory, so the target is then a bare file name relative to the working directory.
wxString DirectoryByMode(const wxString& ownDirectory, const wxString& referencePath,
                         const TSpeechImportChoices& choices, bool preview) {
    switch (choices.directoryMode) {
    case TSpeechDirectoryMode::Keep:
        return preview ? wxString() : WithSlash(ownDirectory);
    case TSpeechDirectoryMode::Target:
        return choices.targetDirectory.IsEmpty() ? wxString() : WithSlash(choices.targetDirectory);
    case TSpeechDirectoryMode::Reference:
        return referencePath;
    }
    return wxString();
}

// The pointer leads into the record list got by reference, so use it before that list changes.
// Null means the text has no list or no entry for the language.
const TTextRecord* EntryOf(const TTesObjRef& text, int32_t language) {
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records == nullptr) return nullptr;
    for (const TTextRecord& record : *records)
        if (record.language == language) return &record;
    return nullptr;
}

wxString LanguageNameOf(const TTessarline& root, int32_t id) {
    TObjectVector languages;
    root.GetObjects(eLanguages, languages, false);
    for (const TTesObjRef& language : languages)
        if (language.GetRef().objectId == id) return language.GetName().ToWx();
    return wxString();
}

// One run's scan: the choices, the two languages and what is decided so far.
class TSpeechScan {
public:
    // The choices and the result are held by reference and must outlive the scan. Both languages
    // are looked up once here rather than for each file.
    TSpeechScan(const TTessarline& root, const TSpeechImportChoices& choices, TSpeechImportResult& result)
        : m_root(root), m_choices(choices), m_result(result) {
        m_referenceLanguage = SpeechLanguageId(root, choices.referenceLanguage);
        m_targetLanguage = SpeechLanguageId(root, choices.targetLanguage);
        m_referenceName = LanguageNameOf(root, m_referenceLanguage);
        // Either Reference mode makes an existing speech file mandatory: Import then rejects a
        // text that has none.
        m_usesReference = choices.nameMode == TSpeechNameMode::Reference ||
                          choices.directoryMode == TSpeechDirectoryMode::Reference;
    }

    void ImportDirectory(const wxString& directory);

private:
    void File(const wxString& directory, const wxString& fileName);
    // The reference entry's speech file as this run left it so far.
    wxString ExistingPath(const TTesObjRef& text) const;
    // Where the file goes, copied when it must be; false (logged) when it
    // cannot be imported.
    bool Import(const TTesObjRef& text, int32_t id, const wxString& directory, const wxString& name,
                wxString& target);
    void Assign(const TTesObjRef& text, bool setPath, const wxString& path);
    bool Copy(const wxString& source, const wxString& target);

    const TTessarline& m_root;
    const TSpeechImportChoices& m_choices;
    TSpeechImportResult& m_result;
    int32_t m_referenceLanguage = 0;
    int32_t m_targetLanguage = 0;
    wxString m_referenceName;
    bool m_usesReference = false;
    // (text id, language id): the path the run assigned, kept only when the
    // reference language is the target language, whose paths it reads.
    std::map<std::pair<int32_t, int32_t>, wxString> m_assigned;
};

// Handles a directory's own files first, then descends into each subdirectory if the choices ask
// for it. A directory that cannot be opened contributes no files and is not counted as a failure.
void TSpeechScan::ImportDirectory(const wxString& directory) {
    TDir listing;
    wxArrayString files;
    wxString name;
    if (listing.Open(directory) && listing.GetFirst(name, wxString(), TDir::kFiles)) {
        // The names are gathered before the first file is handled, because a copy may land in this
        // same directory and could otherwise turn up in the running listing.
        do
            files.Add(name);
        while (listing.GetNext(name));
    }
    const wxString ownDirectory = WithSlash(directory);
    for (const wxString& file : files)
        File(ownDirectory, file);
    if (!m_choices.searchSubdirectories) return;
    wxArrayString subdirectories;
    GetDirectoriesInDirectory(directory, subdirectories);
    for (const wxString& subdirectory : subdirectories) {
        wxString below = directory;
        below += L'/';
        below += subdirectory;
        ImportDirectory(below);
    }
}

// Looks at this run's assignments before the store, which stays unchanged until
// ApplySpeechImports. When two files carry the same id, the second therefore sees the path the
// first one was given.
wxString TSpeechScan::ExistingPath(const TTesObjRef& text) const {
    const auto assigned = m_assigned.find({text.GetRef().objectId, m_referenceLanguage});
    if (assigned != m_assigned.end()) return assigned->second;
    const TTextRecord* entry = EntryOf(text, m_referenceLanguage);
    return entry != nullptr ? entry->sound.ToWx() : wxString();
}

// A failed import is recorded too, but with setPath false, and leaves a path remembered from an
// earlier file in place.
void TSpeechScan::Assign(const TTesObjRef& text, bool setPath, const wxString& path) {
    m_result.assignments.push_back(TSpeechAssignment{text, m_targetLanguage, setPath, path});
    if (setPath && m_usesReference && m_referenceLanguage == m_targetLanguage)
        m_assigned[{text.GetRef().objectId, m_targetLanguage}] = path;
}

// The directory is made on demand; whether the import succeeded is decided by CopyFile's result
// alone.
bool TSpeechScan::Copy(const wxString& source, const wxString& target) {
    const wxString directory = DirectoryPart(target);
    if (!directory.IsEmpty() && !DirExists(directory)) MakeDirectories(directory);
    return CopyFile(source, target);
}

// A file with another extension or without an id is passed over uncounted. An id without a text
// counts as failed and yields no assignment; a file whose text is found yields one either way.
void TSpeechScan::File(const wxString& directory, const wxString& fileName) {
    const wxString name = Normalized(fileName);
    wxString extension = ExtensionOf(name);
    // Only this local extension is lowered, so "12.WAV" is accepted while its name keeps the
    // capitals for the target.
    if (!IsSpeechFileExtension(extension.MakeLower())) return;
    const wxString nameOnly = StemOf(FileNamePart(name));
    int32_t id = 0;
    if (nameOnly.IsEmpty() || !SpeechFileId(nameOnly, m_choices.idPosition, id)) return;
    TObjectId objectId;
    objectId.Set(id, eTexts);
    TTesObjRef text;
    if (!m_root.FindObjectById(objectId, text, false) || text.IsEmpty()) {
        ++m_result.failed;
        if (GetLogLevel() >= 0)
            Log(0, L"Failed to import text '%s' (id: %d) because text object could not be found.",
                name.wc_str(), id);
        return;
    }
    // The target entry is made even when the file then fails.
    wxString target;
    const bool imported = Import(text, id, directory, name, target);
    if (imported)
        ++m_result.imported;
    else
        ++m_result.failed;
    // This must follow Import, whose ExistingPath call has to see the path from before this file,
    // not the new one.
    Assign(text, imported, target);
}

bool TSpeechScan::Import(const TTesObjRef& text, int32_t id, const wxString& directory, const wxString& name,
                         wxString& target) {
    const wxString existing = ExistingPath(text);
    if (m_usesReference && existing.IsEmpty()) {
        if (GetLogLevel() >= 0)
            Log(0,
                L"Failed to import text '%s' (id: %d) because path of existing speech file is used but does "
                L"not "
                L"exist for language %s.",
                name.wc_str(), id, m_referenceName.wc_str());
        return false;
    }
    target = Normalized(SpeechTargetPath(directory, name, existing, m_choices));
    wxString source = directory;
    source += name;
    source = Normalized(source);
    // Another spelling of the same file ("./", a link) is no copy either: a
    // copy onto itself would be needless, or lose the file.
    if (target == source || IsSameExistingFile(source, target)) return true;
    // A copy here would write over the speech file the text already uses. With both modes set to
    // Reference and "speech/en/12.wav" in use, importing "new/12_a.wav" leads to that same path
    // and is refused.
    if (target == existing) {
        if (GetLogLevel() >= 0)
            Log(0,
                L"Failed to copy file from '%s' to '%s' for importing into text with id: %d because file "
                L"already "
                L"exists for language %s.",
                source.wc_str(), target.wc_str(), id, m_referenceName.wc_str());
        return false;
    }
    if (Copy(source, target)) return true;
    if (GetLogLevel() >= 0)
        Log(0, L"Failed to copy file from '%s' to '%s' for importing into text with id: %d.", source.wc_str(),
            target.wc_str(), id);
    return false;
}

} // namespace

// Builds directory and name separately and then joins them. With both modes set to Reference, "en"
// replaced by "de" and the suffix "_x", importing "12_a.ogg" against "speech/en/0012.wav" gives
// "speech/de/", then "0012.ogg", and finally "speech/de/0012_x.ogg".
wxString SpeechTargetPath(const wxString& ownDirectory, const wxString& importedName,
                          const wxString& referencePath, const TSpeechImportChoices& choices, bool preview) {
    wxString path = DirectoryByMode(ownDirectory, referencePath, choices, preview);
    if (!choices.replaceDirectory.IsEmpty()) path = ReplaceDirectoryComponent(path, choices);
    wxString fileName = importedName;
    // A real import keeps the imported file's extension, since the copy does not convert the
    // audio; the preview shows the reference file's name whole.
    if (choices.nameMode == TSpeechNameMode::Reference)
        fileName = preview ? FileNamePart(referencePath)
                           : WithExtension(StemOf(FileNamePart(referencePath)), ExtensionOf(importedName));
    wxString stem = StemOf(fileName);
    const wxString extension = ExtensionOf(fileName);
    if (!choices.prefix.IsEmpty()) stem.Prepend(choices.prefix);
    if (!choices.suffix.IsEmpty()) stem += choices.suffix;
    // Drops the reference's file name if no replacement has done so already; a path ending in '/'
    // passes unchanged.
    wxString result = DirectoryPart(path);
    result += WithExtension(stem, extension);
    return result;
}

// Takes the unbroken run of digits at the chosen end: "0012_a" gives 12 from the beginning, and
// "a_12" gives 12 from the end. Without a digit there it returns false and leaves id alone.
bool SpeechFileId(const wxString& nameOnly, TSpeechIdPosition position, int32_t& id) {
    const std::wstring_view name = View(nameOnly);
    auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    size_t begin = 0;
    size_t end = 0;
    if (position == TSpeechIdPosition::Beginning) {
        while (end < name.size() && isDigit(name[end]))
            ++end;
    } else {
        end = name.size();
        begin = end;
        while (begin > 0 && isDigit(name[begin - 1]))
            --begin;
    }
    if (begin == end) return false;
    char digits[16];
    // More digits than any 32-bit number has: not an id.
    if (end - begin > sizeof digits) return false;
    // from_chars reads char, not wchar_t; the characters were checked to be '0' to '9', so
    // narrowing loses nothing.
    for (size_t i = begin; i < end; ++i)
        digits[i - begin] = char(name[i]);
    const auto parsed = std::from_chars(digits, digits + (end - begin), id);
    // A run that fits the buffer can still exceed the range: "99999999999" sets an error code and
    // is rejected rather than wrapped.
    return parsed.ec == std::errc() && parsed.ptr == digits + (end - begin);
}

// Expects the extension in lower case and without its dot.
bool IsSpeechFileExtension(const wxString& extension) {
    for (const wchar_t* known : kSpeechExtensions)
        if (extension == wxString(known)) return true;
    return false;
}

// The base ends in '/', so only whole directory names match: with "/proj" as working directory,
// "/proj/a/" becomes "a/", while "/proj2/a/" stays as it is. The working directory itself becomes
// empty.
wxString RelativeToWorkingDirectory(const wxString& path, const wxString& workingDirectory) {
    const wxString base = WithSlash(workingDirectory);
    if (path == base || path == Normalized(workingDirectory)) return wxString();
    if (path.StartsWith(base)) return path.Mid(static_cast<int>(base.Len()));
    return path;
}

// Returns 0 when no language has the name; if several share it, the last one listed wins.
int32_t SpeechLanguageId(const TTessarline& root, const wxString& name) {
    TObjectVector languages;
    root.GetObjects(eLanguages, languages, false);
    int32_t id = 0;
    for (const TTesObjRef& language : languages)
        if (language.GetName().ToWx() == name) id = language.GetRef().objectId;
    return id;
}

TSpeechImportResult CollectSpeechImports(const TTessarline& root, const TSpeechImportChoices& choices,
                                         const wxString& workingDirectory) {
    TSpeechImportResult result;
    const wxString scan = RelativeToWorkingDirectory(WithSlash(choices.importDirectory), workingDirectory);
    if (choices.directoryMode == TSpeechDirectoryMode::Keep) {
        wxString copy = scan;
        const wxArrayString components = SplitPathDirectories(copy);
        // Keeping the files in place needs a folder inside the working directory. An absolute path
        // or a leading ".." is outside it, so the run stops here, before anything is copied.
        if (scan.StartsWith(L"/") || (!components.IsEmpty() && components[0] == wxString(L".."))) {
            result.keepDirectoryError = true;
            return result;
        }
    }
    wxString directory = GetPathDirectory(scan);
    // An empty path stands for the working directory, which the listing needs by name.
    if (directory.IsEmpty()) directory = L".";
    TSpeechScan(root, choices, result).ImportDirectory(directory);
    return result;
}

// Each assignment fetches its text's records afresh, so several for one text build on each other
// and the last one with a path wins.
void ApplySpeechImports(TTessarline& root, const std::vector<TSpeechAssignment>& assignments) {
    bool changed = false;
    for (const TSpeechAssignment& assignment : assignments) {
        if (assignment.text.IsEmpty()) continue;
        TRecordList records;
        assignment.text.GetRecordList(xn::TextTextLanguages, records);
        TTextRecord* entry = nullptr;
        for (TTextRecord& record : records)
            if (record.language == assignment.language) {
                entry = &record;
                break;
            }
        // A failed import leaves an existing entry and its path untouched; where there is no
        // entry, one without a path is added.
        if (entry != nullptr && !assignment.setPath) continue;
        if (entry == nullptr) {
            records.emplace_back();
            // The pointer is taken after the growth, which may move the records.
            entry = &records.back();
            entry->language = assignment.language;
        }
        if (assignment.setPath) entry->sound = TUtf8String::FromCStr(assignment.path.ToUtf8().c_str());
        TTesObjRef text = assignment.text;
        // A direct write, no command: the files are copied already, and a
        // path an undo took back would name a file no text uses.
        text.SetRecordList(xn::TextTextLanguages, records, kSetQuiet);
        changed = true;
    }
    // The paths are unsaved work: closing must ask.
    if (changed) root.SetModified(true);
}
