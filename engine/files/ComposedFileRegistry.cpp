#include "files/ComposedFileRegistry.h"

#include "files/ComposedFileFormat.h"
#include "files/GameFileHooks.h"
#include "files/TComposedFile.h"
#include "files/TFile.h"
#include "files/TMemoryFile.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/ProgramDataDir.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace {

using TContainerList = std::vector<std::unique_ptr<TComposedFile>>;

struct TContainerRegistry {
    TComposedFile main;
    TComposedFile savegame;
    TComposedFile other;
    TContainerList scenes;
    TContainerList characters;
    TContainerList interfaces;
    TContainerList numbered; // part k is element k - 1
    wxString videoBasePath;
    bool active = false;
};

TContainerRegistry& ContainerRegistry() {
    static TContainerRegistry registry;
    return registry;
}

// The length of an entry-name suffix: "#s#002#00017#" and "#003#000017#".
constexpr size_t kLetterSuffix = 13;
constexpr size_t kNumberedSuffix = 12;

bool IsDecimalField(const wxString& text, bool allowMinus) {
    const size_t length = text.Len();
    if (length == 0) return false;
    size_t i = allowMinus && text.GetChar(0) == L'-' ? 1 : 0;
    if (i == length) return false;
    for (; i < length; ++i)
        if (text.GetChar(static_cast<int>(i)) < L'0' || text.GetChar(static_cast<int>(i)) > L'9')
            return false;
    return true;
}

long long DecimalFieldValue(const wxString& text) {
    const std::string utf8 = text.ToUtf8();
    return std::strtoll(utf8.c_str(), nullptr, 10);
}

// Character at position p counted from the end (1 is the last).
wchar_t CharFromEnd(const wxString& text, size_t p) {
    return p <= text.Len() ? text.GetChar(static_cast<int>(text.Len() - p)) : 0;
}

wxString TextAfterLastDot(const wxString& name) {
    const wchar_t* chars = name.wc_str();
    for (size_t i = name.Len(); i > 0; --i)
        if (chars[i - 1] == L'.') return name.Mid(static_cast<int>(i));
    return wxString();
}

bool HasSuffixShape(const wxString& name) {
    return name.Len() > 12 && CharFromEnd(name, 1) == L'#';
}

// The path of an entry name: without the letter suffix, then without the
// numbered suffix of what remains.
wxString PathOfEntryName(const wxString& name) {
    wxString path = name;
    if (HasSuffixShape(path)) {
        if (CharFromEnd(path, kLetterSuffix) == L'#')
            path = path.Left(static_cast<int>(path.Len() - kLetterSuffix));
        if (path.Len() >= kNumberedSuffix && CharFromEnd(path, kNumberedSuffix) == L'#')
            path = path.Left(static_cast<int>(path.Len() - kNumberedSuffix));
    }
    path.Replace(L"\\", L"/");
    return path;
}

// The disk name of an entry name in an unpacked game: either suffix of the
// whole name is dropped (the numbered one wins when both would fit).
wxString DiskNameOfEntryName(const wxString& name) {
    if (!HasSuffixShape(name)) return name;
    wxString disk = name;
    if (CharFromEnd(name, kLetterSuffix) == L'#')
        disk = name.Left(static_cast<int>(name.Len() - kLetterSuffix));
    if (CharFromEnd(name, kNumberedSuffix) == L'#')
        disk = name.Left(static_cast<int>(name.Len() - kNumberedSuffix));
    return NormalizePathCopy(disk);
}

wxString WithPartExtension(const wxString& path, const wchar_t* extension, int64_t part) {
    wxString result = path;
    wxFileName::SetExt(result, extension);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(part));
    return result + wxString::FromCStr(digits);
}

// An entry names its part with three digits: containers past the thousandth
// could hold nothing anyone reads, and a game asking for billions would make
// as many objects.
constexpr int kMaxContainersOfAKind = 1000;

void FillContainers(TContainerList& list, uint32_t kind, int count, const wxString& path,
                    const wxString& password, const wchar_t* what) {
    list.clear();
    if (count <= 0) return;
    if (count > kMaxContainersOfAKind) {
        if (GetLogLevel() >= 0)
            Log(0, L"The game asks for %d %s containers; the first %d are read.", count, what,
                kMaxContainersOfAKind);
        count = kMaxContainersOfAKind;
    }
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_unique<TComposedFile>());
        list.back()->SetKind(kind);
    }
    if (count == 1) {
        list[0]->Setup(path, password, -1);
        return;
    }
    for (int i = 0; i < count; ++i)
        list[static_cast<size_t>(i)]->Setup(path, password, i);
}

TComposedFile* ElementOfPart(TContainerList& list, int64_t part) {
    if (part >= 0 && part < static_cast<int64_t>(list.size())) return list[static_cast<size_t>(part)].get();
    if (part == -1 && list.size() == 1) return list[0].get();
    return nullptr;
}

// Collapses "." and ".." of a '/'-separated path lexically; false when a ".."
// climbs above the path's start.
bool CollapsePathDots(const wxString& path, wxString& result) {
    std::vector<wxString> parts;
    const bool absolute = path.GetChar(0) == L'/';
    for (const wxString& part : SplitString(path, L'/')) {
        if (part.IsEmpty() || part == wxString(L".")) continue;
        if (part == wxString(L"..")) {
            if (parts.empty()) return false;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    result = absolute ? wxString(L"/") : wxString();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += L"/";
        result += parts[i];
    }
    return true;
}

bool IsInsideFolder(const wxString& path, const wxString& folder) {
    if (folder == wxString(L"/")) return true;
    return path == folder || path.StartsWith(folder + L"/");
}

// The whole of it: the editor reads its definitions, scripts and template
// there as the player reads its skins, and a program's own data holds
// nothing of the computer's owner.
bool IsProgramData(const wxString& path) {
    static const wxString folder = [] {
        wxString collapsed;
        const wxString found = GetProgramDataDir();
        return CollapsePathDots(NormalizePathCopy(found), collapsed) && PathIsAbsolute(collapsed) ? collapsed
                                                                                                  : wxString();
    }();
    return !folder.IsEmpty() && IsInsideFolder(path, folder);
}

// Each refused name is said once for its game folder: the editor draws a
// page again and again, and every draw would ask for the file anew.
void LogRefusedOnce(const wxString& name, const wchar_t* reason) {
    static std::mutex lock;
    static std::unordered_set<std::wstring> said;
    {
        std::lock_guard guard(lock);
        std::wstring key = GetGameFolder().wc_str();
        key += L'\n';
        key += name.wc_str();
        if (!said.insert(std::move(key)).second) return;
    }
    if (GetLogLevel() >= 0) Log(0, L"Refused to open '%s': %s", name.wc_str(), reason);
}

void LogOutsideGameFolder(const wxString& name) {
    LogRefusedOnce(name, L"the name leads outside the game folder.");
}

// The lexical test of an absolute name against the game folder.
bool AbsoluteNameInside(const wxString& collapsed, const wxString& folder) {
    const wxString absoluteFolder = PathIsAbsolute(folder) ? folder : GetCwd() + L"/" + folder;
    wxString base;
    return PathIsAbsolute(absoluteFolder) && CollapsePathDots(NormalizePathCopy(absoluteFolder), base) &&
           IsInsideFolder(collapsed, base);
}

// What the path leads to once its links are followed lies in the game
// folder's real path. A path that does not exist (yet) leads nowhere: its
// open fails as any missing file's does.
bool LeadsInsideGameFolder(const wxString& path) {
    const wxString real = RealPath(path);
    if (real.IsEmpty()) return true;
    const wxString realFolder = GetRealGameFolder();
    return realFolder.HasText() && IsRealPathWithin(real, realFolder);
}

// A pipe, a device or a folder is no game file: a pipe's open would wait for
// a writer, a device never ends. Told here so that the log says why; the
// stream refuses them all the same should the file change meanwhile.
bool IsNonRegularFile(const wxString& path) {
    struct stat info {};
    return stat(path.ToUtf8().c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

} // namespace

bool ResolveGameDiskPath(const wxString& name, wxString& diskPath) {
    const wxString path = NormalizePathCopy(name);
    if (path.IsEmpty()) return false;
    // The lexical form is what gets opened, so that no "dir/.." can pass
    // through a link to somewhere else.
    wxString collapsed;
    if (!CollapsePathDots(path, collapsed)) {
        LogOutsideGameFolder(name);
        return false;
    }
    const wxString folder = GetGameFolder();
    const bool absolute = path.GetChar(0) == L'/';
    const wxString candidate =
        absolute || folder.IsEmpty() ? collapsed : NormalizePathCopy(folder + L"/" + collapsed);
    // Without a game folder the caller chose the path itself. With one, a
    // name in it is the game's and its links must stay in it too; a name
    // beside it may only be the program's own data, which is the program's
    // wherever the game is (and when the game lies in that data's folder,
    // as a package of the player with its game does, its names are the
    // game's all the same).
    if (!folder.IsEmpty()) {
        const bool beside = absolute && !AbsoluteNameInside(collapsed, folder);
        if (beside ? !IsProgramData(candidate) : !LeadsInsideGameFolder(candidate)) {
            LogOutsideGameFolder(name);
            return false;
        }
    }
    if (IsNonRegularFile(candidate)) {
        LogRefusedOnce(name, L"it is not a regular file.");
        return false;
    }
    diskPath = candidate;
    return true;
}

bool IsProgramDataFile(const wxString& path) {
    wxString collapsed;
    if (path.IsEmpty() || !CollapsePathDots(NormalizePathCopy(path), collapsed) || !PathIsAbsolute(collapsed))
        return false;
    const wxString folder = GetGameFolder();
    return IsProgramData(collapsed) && (folder.IsEmpty() || !AbsoluteNameInside(collapsed, folder));
}

TComposedFile& GetMainComposedFile() {
    return ContainerRegistry().main;
}
TComposedFile& GetSavegameComposedFile() {
    return ContainerRegistry().savegame;
}
bool ComposedFilesActive() {
    return ContainerRegistry().active;
}

bool IsComposedFile(const wxString& path) {
    TFileStream stream;
    if (!stream.Open(path, L"rb")) return false;
    char magic[4];
    const bool read = stream.Read(magic, 4) == 4;
    stream.Close();
    return read && (std::memcmp(magic, "TES3", 4) == 0 || std::memcmp(magic, "TES5", 4) == 0);
}

bool OpenMainComposedFile(const wxString& path, const wxString& password) {
    TContainerRegistry& registry = ContainerRegistry();
    GetMainIndex().Clear();
    registry.active = IsComposedFile(path);
    registry.main.SetKind(kComposedMain);
    return registry.main.Setup(path, password, -1);
}

void InitRegistry(const wxString& password, const std::vector<wxString>& containerPaths) {
    TContainerRegistry& registry = ContainerRegistry();
    if (!registry.active) return;
    registry.numbered.clear();
    // The list's last path is the main container itself.
    for (size_t k = 1; k < containerPaths.size(); ++k) {
        registry.numbered.push_back(std::make_unique<TComposedFile>());
        registry.numbered.back()->SetKind(kComposedNumberedPart);
        registry.numbered.back()->Setup(containerPaths[k - 1], password, -2);
    }
}

void RegisterParts(const wxString& password, int otherCount, const wxString& otherPath, int sceneCount,
                   const wxString& scenePath, int characterCount, const wxString& characterPath,
                   int interfaceCount, const wxString& interfacePath, int videoCount,
                   const wxString& videoPath) {
    TContainerRegistry& registry = ContainerRegistry();
    if (!registry.active) return;
    if (otherCount > 0) {
        registry.other.SetKind(kComposedOther);
        registry.other.Setup(otherPath, password, -1);
    }
    FillContainers(registry.scenes, kComposedScenes, sceneCount, scenePath, password, L"scene");
    FillContainers(registry.characters, kComposedCharacters, characterCount, characterPath, password,
                   L"character");
    FillContainers(registry.interfaces, kComposedInterfaces, interfaceCount, interfacePath, password,
                   L"interface");
    if (videoCount > 0) registry.videoBasePath = videoPath;
}

bool RegisterComposedFile(const wxString& path, const wxString& password) {
    TComposedFile& savegame = ContainerRegistry().savegame;
    savegame.SetKind(kComposedSavegame);
    return savegame.Setup(path, password, -1);
}

void DestroyRegistry() {
    TContainerRegistry& registry = ContainerRegistry();
    // Without a registry no game reads from containers.
    registry.active = false;
    registry.scenes.clear();
    registry.characters.clear();
    registry.interfaces.clear();
}

bool ResolveEntryName(const wxString& name, TResolvedEntryName& resolved) {
    const wxString e = TextAfterLastDot(name);
    const size_t length = e.Len();
    const bool indexEmpty = GetMainIndex().IsEmpty();
    const int at = static_cast<int>(length);
    if (indexEmpty && length > 12 && CharFromEnd(e, 1) == L'#' &&
        (CharFromEnd(e, 12) == L'#' || (CharFromEnd(e, 13) == L'#' && CharFromEnd(e, 11) != L'#'))) {
        const wxString a = e.Mid(at - 7, 6);
        const wxString p = CharFromEnd(e, 13) == L'#' ? e.Mid(at - 12, 4) : e.Mid(at - 11, 3);
        if (a.GetChar(0) == L'm' && IsDecimalField(p, false)) {
            resolved = {0, DecimalFieldValue(p), kComposedWholePart};
            return true;
        }
        if (IsDecimalField(a, false) && IsDecimalField(p, false)) {
            resolved = {DecimalFieldValue(a), DecimalFieldValue(p), kComposedNumberedPart};
            return true;
        }
    }
    if (length > 12 && CharFromEnd(e, 1) == L'#' && CharFromEnd(e, 13) == L'#') {
        const wxString number = e.Mid(at - 6, 5);
        const wxString part = e.Mid(at - 10, 3);
        if (IsDecimalField(number, true) && IsDecimalField(part, true)) {
            const int kind = ComposedKindOfLetter(CharFromEnd(e, 12));
            if (kind < 0) return false;
            resolved = {DecimalFieldValue(number), DecimalFieldValue(part), static_cast<uint32_t>(kind)};
            if (kind == kComposedSavegame || indexEmpty) return true;
        }
    }
    if (indexEmpty) return false;
    const TMainIndex& index = GetMainIndex();
    const int64_t position = index.Find(ComposedNameHash(PathOfEntryName(name)));
    if (position < 0) return false;
    resolved = {position, static_cast<int64_t>(index.records[static_cast<size_t>(position)].part),
                kComposedNumberedPart};
    return true;
}

TComposedFile* GetContainerOfEntry(const TResolvedEntryName& resolved) {
    TContainerRegistry& registry = ContainerRegistry();
    switch (resolved.kind) {
    case kComposedMain:
        return &registry.main;
    case kComposedScenes:
        return ElementOfPart(registry.scenes, resolved.part);
    case kComposedCharacters:
        return ElementOfPart(registry.characters, resolved.part);
    case kComposedInterfaces:
        return ElementOfPart(registry.interfaces, resolved.part);
    case kComposedSavegame:
        return &registry.savegame;
    case kComposedOther:
        return &registry.other;
    case kComposedNumberedPart:
    case kComposedWholePart:
        if (resolved.part >= 1 && resolved.part <= static_cast<int64_t>(registry.numbered.size()))
            return registry.numbered[static_cast<size_t>(resolved.part - 1)].get();
        return &registry.main;
    default:
        return nullptr;
    }
}

namespace {

// Steps 1 and 2 of every open by name: the container that serves the name, or
// none when the name is read from disk. False when a container should serve
// it but none exists (logged).
bool FindServingContainer(const wxString& name, TResolvedEntryName& resolved, TComposedFile*& container) {
    container = nullptr;
    if (!ResolveEntryName(name, resolved)) return true;
    if (ComposedFilesActive()) {
        container = GetContainerOfEntry(resolved);
        if (container != nullptr) return true;
        if (GetLogLevel() >= 0) Log(0, L"Could not find container for file '%s'", name.wc_str());
        return false;
    }
    if (resolved.kind == kComposedSavegame) container = &GetSavegameComposedFile();
    return true;
}

void LogEntryNotOpened(const wxString& name, const TComposedFile& container) {
    if (GetLogLevel() >= 0)
        Log(0, L"Could not open file '%s' in container '%s'", name.wc_str(), container.GetPath().wc_str());
}

// Reads a whole open file into the memory file: its size is the file's
// length, and a zero byte follows for loaders that read text. A file that
// gives fewer bytes than its length is a failure, the memory file empty.
bool ReadWholeFileToMemory(TFile& file, TMemoryFile& memory, const wxString& name) {
    const int64_t length = file.GetSize();
    if (length < 0 || !memory.Allocate(length + 1)) {
        if (GetLogLevel() >= 0)
            Log(0, L"Memory for memory file '%s' with length %d could not be reserved", name.wc_str(),
                static_cast<int>(length));
        return false;
    }
    uint8_t* image = memory.GetBuffer();
    int64_t got = 0;
    while (got < length) {
        const int64_t n = file.Read(image + got, length - got);
        if (n <= 0) break;
        got += n;
    }
    if (got < length) {
        memory.Free();
        if (GetLogLevel() >= 0)
            Log(0, L"File '%s' ends after %lld of its %lld bytes", name.wc_str(), static_cast<long long>(got),
                static_cast<long long>(length));
        return false;
    }
    image[length] = 0;
    memory.SetSize(length);
    return true;
}

} // namespace

bool TFile::Open(const wxString& name) {
    TResolvedEntryName resolved;
    TComposedFile* container = nullptr;
    if (!FindServingContainer(name, resolved, container)) return false;
    if (container != nullptr && resolved.kind == kComposedWholePart) {
        SetName(name);
        return OpenPath(container->GetPath());
    }
    if (container != nullptr) {
        if (container->OpenEntry(*this, name, resolved.number)) return true;
        LogEntryNotOpened(name, *container);
        return false;
    }
    if (name.IsEmpty()) return false;
    SetName(name);
    wxString diskPath;
    if (!ResolveGameDiskPath(DiskNameOfEntryName(name), diskPath)) return false;
    if (OpenPath(diskPath)) return true;
    if (GetLogLevel() >= 0) Log(0, L"%s could not be opened", name.wc_str());
    return false;
}

bool ReadFileToMemory(TMemoryFile& memory, const wxString& name) {
    TResolvedEntryName resolved;
    TComposedFile* container = nullptr;
    if (!FindServingContainer(name, resolved, container)) return false;
    if (container != nullptr && resolved.kind != kComposedWholePart) {
        if (container->LoadEntryToMemory(memory, name, resolved.number)) return true;
        LogEntryNotOpened(name, *container);
        return false;
    }
    if (name.IsEmpty()) return false;
    wxString diskPath;
    if (container != nullptr)
        diskPath = container->GetPath();
    else if (!ResolveGameDiskPath(DiskNameOfEntryName(name), diskPath))
        return false;
    TFile file;
    if (!file.OpenPath(diskPath)) {
        if (GetLogLevel() >= 0) Log(0, L"Could not open file '%s'", name.wc_str());
        return false;
    }
    return ReadWholeFileToMemory(file, memory, name);
}

bool ReadResourceFileToMemory(TMemoryFile& memory, const wxString& path) {
    TFile file;
    if (!file.OpenPath(path)) {
        if (GetLogLevel() >= 0) Log(0, L"Could not open file '%s'", path.wc_str());
        return false;
    }
    return ReadWholeFileToMemory(file, memory, path);
}

bool GetEntryFlags(const wxString& name, int64_t& flags) {
    TResolvedEntryName resolved;
    if (!ResolveEntryName(name, resolved)) return false;
    TComposedFile* container = GetContainerOfEntry(resolved);
    if (container == nullptr || resolved.number < 0) return false;
    if (resolved.number < container->GetEntryCount()) {
        flags = container->GetEntries()[static_cast<size_t>(resolved.number)].flags;
        return true;
    }
    const TMainIndex& index = GetMainIndex();
    if (static_cast<uint64_t>(resolved.number) >= index.records.size()) return false;
    flags = static_cast<int32_t>(index.records[static_cast<size_t>(resolved.number)].flags);
    return true;
}

bool GameFileExists(const wxString& name) {
    TResolvedEntryName resolved;
    if (ComposedFilesActive()) return ResolveEntryName(name, resolved) || name.Contains(L"#");
    // An unpacked game keeps the file under its plain path, as TFile::Open reads it.
    wxString diskPath;
    return ResolveGameDiskPath(DiskNameOfEntryName(name), diskPath) && FileExists(diskPath);
}

bool GetEntryContainerPath(const wxString& name, wxString& path) {
    TContainerRegistry& registry = ContainerRegistry();
    const TMainIndex& index = GetMainIndex();
    if (!index.IsEmpty()) {
        const int64_t position = index.Find(ComposedNameHash(PathOfEntryName(name)));
        if (position >= 0) {
            const TMainIndexRecord& record = index.records[static_cast<size_t>(position)];
            const bool numbered = record.part >= 1 && record.part <= registry.numbered.size();
            path = numbered ? registry.numbered[record.part - 1]->GetPath() : registry.main.GetPath();
            return record.offset == 0;
        }
    }
    TResolvedEntryName resolved;
    if (!ResolveEntryName(name, resolved)) return false;
    if (resolved.kind == kComposedWholePart && resolved.part >= 1 &&
        resolved.part <= static_cast<int64_t>(registry.numbered.size())) {
        path = registry.numbered[static_cast<size_t>(resolved.part - 1)]->GetPath();
        return true;
    }
    if (resolved.kind == kComposedVideos && resolved.part >= 0) {
        path = WithPartExtension(registry.videoBasePath, L"kv", resolved.part);
        return true;
    }
    return false;
}

bool PrepareVideoPartFile(const wxString& name, wxString& path, const wxString& password) {
    (void)password; // the reader unscrambles what it reads with it
    TResolvedEntryName resolved;
    if (!ResolveEntryName(name, resolved) || resolved.kind != kComposedVideos || resolved.part < 0)
        return false;
    path = WithPartExtension(ContainerRegistry().videoBasePath, L"kv", resolved.part);
    return FileExists(path);
}

bool ReleaseVideoPartFile(const wxString& name, const wxString& password) {
    (void)password;
    TResolvedEntryName resolved;
    return ResolveEntryName(name, resolved) && resolved.kind == kComposedVideos && resolved.part >= 0;
}

bool ExtractFileFromContainers(const wxString& name, wxString& path, const wxString& copyName) {
    TResolvedEntryName resolved;
    if (!ResolveEntryName(name, resolved)) return false;
    TComposedFile* container = GetContainerOfEntry(resolved);
    if (container == nullptr) return false;
    return container->ExtractEntry(resolved.number, path, wxFileName::GetNameOnly(copyName),
                                   wxFileName::GetExt(copyName));
}
