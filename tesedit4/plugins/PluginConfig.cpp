#include "plugins/PluginConfig.h"

#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/wxFileName.h"

#include <map>
#include <string>

namespace {

struct TCachedConfig {
    TFileStamp stamp;
    TPluginConfigKeys keys;
};

std::map<std::string, TCachedConfig>& ConfigCache() {
    static std::map<std::string, TCachedConfig> cache;
    return cache;
}

const wchar_t* const kRequiredKeys[] = {L"Name", L"Description", L"Date",        L"Version",
                                        L"Link", L"Author",      L"ActionParts", L"PluginVersion"};

// The folder of the project a plug-in folder "<project>/plugins/<name>"
// belongs to, by its text: what the folder resolves to is the question.
wxString ProjectFolderOf(const wxString& folder) {
    const std::string path = folder.ToUtf8();
    const size_t name = path.rfind('/');
    const size_t plugins =
        name == std::string::npos || name == 0 ? std::string::npos : path.rfind('/', name - 1);
    if (plugins == std::string::npos) return wxString(L".");
    return wxString::FromUtf8(path.data(), plugins == 0 ? 1 : plugins);
}

void LogLeaves(const wchar_t* format, const wxString& path) {
    if (GetLogLevel() >= 0) Log(0, format, path.wc_str());
}

// The real path of a file of the folder when it stays in the project;
// empty when it is missing, and when it leaves (logged).
TEntryPath FileInProject(const wxString& realFolder, const wchar_t* name, const wxString& project) {
    TEntryPath file = RealPathOfEntry(realFolder, name);
    if (file.real.IsEmpty() || IsRealPathWithin(file.real, project)) return file;
    LogLeaves(L"The plug-in file %s leaves the project folder and is not loaded.", realFolder + L"/" + name);
    return TEntryPath();
}

// Whether the file found is a regular one, with its stamp: the look's own
// when it was no link.
bool StampFound(const TEntryPath& file, TFileStamp& stamp) {
    if (file.real.IsEmpty()) return false;
    if (!file.stamped) return StampRegularFile(file.real, stamp);
    stamp = file.stamp;
    return true;
}

bool TooLarge(const wxString& path) {
    if (GetLogLevel() >= 0)
        Log(0, L"The plug-in file %s is larger than %d MiB and is not read.", path.wc_str(),
            int(kPluginFileLimit >> 20));
    return true;
}

// What the look's read of editor.lua found.
void TookEditorLua(TPluginFolderFiles& files, const TEditorLuaText& editorLua) {
    files.editorLua = editorLua.read.result != TFileRead::kNoRegularFile;
    if (editorLua.read.result == TFileRead::kTooLarge) files.tooLarge = TooLarge(files.editorLuaPath);
}

// Reads editor.lua into editorLua when given, else only stats it.
void LookAtEditorLua(TPluginFolderFiles& files, const wxString& real, const wxString& project,
                     TEditorLuaText* editorLua) {
    const TEntryPath lua = FileInProject(real, L"editor.lua", project);
    files.editorLuaPath = lua.real;
    if (files.editorLuaPath.IsEmpty()) return;
    if (editorLua == nullptr) {
        TFileStamp stamp;
        files.editorLua = StampFound(lua, stamp);
        if (files.editorLua && stamp.size > int64_t(kPluginFileLimit)) files.tooLarge = TooLarge(files.editorLuaPath);
        return;
    }
    editorLua->read = ReadRegularFile(files.editorLuaPath, editorLua->text, kPluginFileLimit);
    TookEditorLua(files, *editorLua);
}

// The same look at editor.lua, the config and plugin.or; luaRead:
// the caller read it already, from the real folder through no link. Only
// what resolves to a place inside the project (real: the folder's real
// path, project: the project's) counts: a folder or file that is a link out
// of it is not there.
TPluginFolderFiles LookAt(const wxString& folder, const wxString& real, const wxString& project,
                          TEditorLuaText* editorLua, bool luaRead) {
    TPluginFolderFiles files;
    if (real.IsEmpty()) return files;
    if (project.IsEmpty() || !IsRealPathWithin(real, project)) {
        LogLeaves(L"The plug-in folder %s leaves the project folder and is not loaded.", folder);
        return files;
    }
    const TEntryPath config = FileInProject(real, L"config.ini", project);
    files.configPath = config.real;
    // A regular file inside it proves the folder.
    files.config = StampFound(config, files.configStamp);
    if (!files.config) return files;
    if (files.configStamp.size > int64_t(kPluginFileLimit)) files.tooLarge = TooLarge(files.configPath);
    if (luaRead) {
        files.editorLuaPath = real + L"/editor.lua";
        TookEditorLua(files, *editorLua);
    } else {
        LookAtEditorLua(files, real, project, editorLua);
    }
    TFileStamp other;
    const TEntryPath pluginOr = FileInProject(real, L"plugin.or", project);
    files.pluginOrPath = pluginOr.real;
    files.pluginOr = StampFound(pluginOr, other);
    if (!files.pluginOr) return files;
    files.pluginOrTime = other.seconds;
    if (other.size > int64_t(kPluginFileLimit)) files.tooLarge = TooLarge(files.pluginOrPath);
    return files;
}

} // namespace

wxString PluginDirectoryOf(const wxString& projectPath) {
    if (DirExists(projectPath)) return projectPath + L"/plugins";
    const std::string path = projectPath.ToUtf8();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return wxString(L"plugins");
    return wxString::FromUtf8(path.data(), slash + 1) + L"plugins";
}

TPluginFolderFiles LookAtPluginFolder(const wxString& folder) {
    return LookAt(folder, RealPath(folder), RealPath(ProjectFolderOf(folder)), nullptr, false);
}

TPluginFolderFiles LookAtPluginFolder(const wxString& folder, TEditorLuaText& editorLua) {
    return LookAt(folder, RealPath(folder), RealPath(ProjectFolderOf(folder)), &editorLua, false);
}

TResolvedPluginDirectory ResolvePluginDirectory(const wxString& directory) {
    return {directory, RealPath(ProjectFolderOf(directory + L"/x")), RealPath(directory)};
}

TPluginFolderFiles LookAtPluginFolder(const TResolvedPluginDirectory& directory, const wxString& name,
                                      TEditorLuaText& editorLua) {
    const wxString folder = directory.directory + L"/" + name;
    if (directory.realDirectory.IsEmpty()) return LookAt(folder, wxString(), directory.realProject, &editorLua, false);
    // Every update looks at every plug-in: where editor.lua opens with no
    // link on its way, that one open proves the folder real too, and the
    // lstats of both are saved.
    const wxString linkFree = directory.realDirectory + L"/" + name;
    if (std::optional<TFileRead> read =
            ReadLinkFreeRegularFile(linkFree + L"/editor.lua", editorLua.text, kPluginFileLimit)) {
        editorLua.read = *read;
        return LookAt(folder, linkFree, directory.realProject, &editorLua, true);
    }
    return LookAt(folder, RealPathOfEntry(directory.realDirectory, name).real, directory.realProject, &editorLua,
                  false);
}

bool PluginFolderStaysInProject(const wxString& folder) {
    wxString name = folder;
    while (name.Len() > 1 && name.EndsWith(L"/"))
        name = name.Left(name.Len() - 1);
    const wxString project = RealPath(ProjectFolderOf(name));
    const wxString target = ResolvedWritePath(name);
    if (project.HasText() && target.HasText() && IsRealPathWithin(target, project)) return true;
    LogLeaves(L"The plug-in folder %s leaves the project folder and is not written.", name);
    return false;
}

bool PluginFolderPassesFileCheck(const wxString& folder) {
    return LookAtPluginFolder(folder).PassesFileCheck();
}

const TPluginConfigKeys& CachedPluginConfig(const wxString& folder, const TPluginFolderFiles& files) {
    static const TPluginConfigKeys missing;
    if (!files.config) {
        ConfigCache().erase(folder.ToUtf8());
        return missing;
    }
    const auto [entry, added] = ConfigCache().try_emplace(folder.ToUtf8());
    TCachedConfig& cached = entry->second;
    if (!added && cached.stamp == files.configStamp) return cached.keys;
    const TConfigFile config(files.configPath, true);
    cached.stamp = files.configStamp;
    cached.keys = TPluginConfigKeys();
    cached.keys.complete = ReadPluginConfig(config, cached.keys.actionParts);
    cached.keys.actionPartNames = SplitActionPartNames(cached.keys.actionParts);
    config.GetString(L"Class", cached.keys.mainClass);
    return cached.keys;
}

bool ReadPluginConfig(const TConfigFile& config, wxString& actionParts) {
    wxString value;
    for (const wchar_t* key : kRequiredKeys) {
        if (!config.GetString(key, value)) return false;
        if (wxString(key) == wxString(L"ActionParts")) actionParts = value;
    }
    return true;
}

std::vector<wxString> SplitActionPartNames(const wxString& value) {
    std::vector<wxString> names;
    if (value.IsEmpty()) return names;
    wxString current;
    for (size_t i = 0; i < value.Len(); ++i) {
        const wchar_t c = value.GetChar(static_cast<int>(i));
        if (c != L',') {
            current += c;
            continue;
        }
        names.push_back(current);
        current = wxString();
    }
    if (!current.IsEmpty()) names.push_back(current);
    return names;
}
