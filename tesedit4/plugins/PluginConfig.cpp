#include "plugins/PluginConfig.h"

#include "platform/TConfigFile.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <string>

namespace {

const wchar_t* const kRequiredKeys[] = {L"Name",   L"Description", L"Date",        L"Version",
                                        L"Link",   L"Author",      L"ActionParts", L"PluginVersion"};

} // namespace

wxString PluginDirectoryOf(const wxString& projectPath) {
    if (DirExists(projectPath)) return projectPath + L"/plugins";
    const std::string path = projectPath.ToUtf8();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return wxString(L"plugins");
    return wxString::FromUtf8(path.data(), slash + 1) + L"plugins";
}

bool PluginFolderPassesFileCheck(const wxString& folder) {
    if (!DirExists(folder) || !FileExists(folder + L"/config.ini")) return false;
    return FileExists(folder + L"/editor.lua") || FileExists(folder + L"/plugin.or");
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
