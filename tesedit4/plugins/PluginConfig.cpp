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
wxString FileInProject(const wxString& realFolder, const wchar_t* name, const wxString& project) {
    const wxString real = RealPath(realFolder + L"/" + name);
    if (real.IsEmpty() || IsRealPathWithin(real, project)) return real;
    LogLeaves(L"The plug-in file %s leaves the project folder and is not loaded.", realFolder + L"/" + name);
    return wxString();
}

bool TooLarge(const wxString& path) {
    if (GetLogLevel() >= 0)
        Log(0, L"The plug-in file %s is larger than %d MiB and is not read.", path.wc_str(),
            int(kPluginFileLimit >> 20));
    return true;
}

// Reads editor.lua into editorLua when given, else only stats it. Only what
// resolves to a place inside the project counts: a folder or file that is a
// link out of it is not there.
TPluginFolderFiles LookAt(const wxString& folder, TEditorLuaText* editorLua) {
    TPluginFolderFiles files;
    const wxString real = RealPath(folder);
    if (real.IsEmpty()) return files;
    const wxString project = RealPath(ProjectFolderOf(folder));
    if (project.IsEmpty() || !IsRealPathWithin(real, project)) {
        LogLeaves(L"The plug-in folder %s leaves the project folder and is not loaded.", folder);
        return files;
    }
    files.configPath = FileInProject(real, L"config.ini", project);
    // A regular file inside it proves the folder.
    files.config = files.configPath.HasText() && StampRegularFile(files.configPath, files.configStamp);
    if (!files.config) return files;
    if (files.configStamp.size > int64_t(kPluginFileLimit)) files.tooLarge = TooLarge(files.configPath);
    files.editorLuaPath = FileInProject(real, L"editor.lua", project);
    TFileStamp other;
    if (files.editorLuaPath.IsEmpty()) {
        files.editorLua = false;
    } else if (editorLua == nullptr) {
        files.editorLua = StampRegularFile(files.editorLuaPath, other);
        if (files.editorLua && other.size > int64_t(kPluginFileLimit))
            files.tooLarge = TooLarge(files.editorLuaPath);
    } else {
        editorLua->read = ReadRegularFile(files.editorLuaPath, editorLua->text, kPluginFileLimit);
        files.editorLua = editorLua->read.result != TFileRead::kNoRegularFile;
        if (editorLua->read.result == TFileRead::kTooLarge) files.tooLarge = TooLarge(files.editorLuaPath);
    }
    files.pluginOrPath = FileInProject(real, L"plugin.or", project);
    files.pluginOr = files.pluginOrPath.HasText() && StampRegularFile(files.pluginOrPath, other);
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
    return LookAt(folder, nullptr);
}

TPluginFolderFiles LookAtPluginFolder(const wxString& folder, TEditorLuaText& editorLua) {
    return LookAt(folder, &editorLua);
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
