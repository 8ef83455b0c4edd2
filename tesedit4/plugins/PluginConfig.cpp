#include "plugins/PluginConfig.h"

#include "platform/FileOperations.h"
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

// Reads editor.lua into editorLua when given, else only stats it.
TPluginFolderFiles LookAt(const wxString& folder, TEditorLuaText* editorLua) {
    TPluginFolderFiles files;
    // A regular file inside it proves the folder.
    files.config = StampRegularFile(folder + L"/config.ini", files.configStamp);
    if (!files.config) return files;
    TFileStamp other;
    if (editorLua == nullptr) {
        files.editorLua = StampRegularFile(folder + L"/editor.lua", other);
    } else {
        editorLua->read = ReadRegularFile(folder + L"/editor.lua", editorLua->text);
        files.editorLua = editorLua->read.result != TFileRead::kNoRegularFile;
    }
    files.pluginOr = StampRegularFile(folder + L"/plugin.or", other);
    if (files.pluginOr) files.pluginOrTime = other.seconds;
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
    const TConfigFile config(folder + L"/config.ini", true);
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
