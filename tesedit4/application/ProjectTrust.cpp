/*
 * Keeps one yes-or-no answer per project folder as numbered pairs of settings keys, one for the
 * folder and one for the answer. Reading and storing both reduce the project path to its real
 * folder first, then walk the pairs from 0 until a number is missing. BoundProjectFiles turns the
 * answer into the folder limit of the file hooks, so a changed answer takes effect there on its
 * next call.
 */
#include "application/ProjectTrust.h"

#include "datalayer/EditorData.h"
#include "files/GameFileHooks.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/TDir.h"

#include <cstdio>

namespace {

bool g_canAsk = true;

// Entry n of the list: its folder and its answer.
wxString FolderKey(int n) {
    return wxString::Format(L"PluginTrust/Folder%d", n);
}

wxString AnswerKey(int n) {
    return wxString::Format(L"PluginTrust/Run%d", n);
}

// The entry of the folder, or the first free number when there is none.
int FindEntry(const TConfigFile& settings, const wxString& folder, bool& found) {
    found = false;
    int n = 0;
    // The first missing folder key ends the list, so the numbers must run without gaps. With
    // Folder0 and Folder1 kept, an unknown folder gets 2, where SetProjectTrust then adds it.
    for (wxString kept; settings.GetString(FolderKey(n), kept); ++n) {
        if (kept != folder) continue;
        found = true;
        return n;
    }
    return n;
}

} // namespace

wxString ProjectTrustFolder(const wxString& projectPath) {
    if (projectPath.IsEmpty()) return wxString();
    if (TDir::DirExists(projectPath)) return RealPath(projectPath);
    const std::string path = projectPath.ToUtf8();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return RealPath(wxString(L"."));
    // For "/game.tes" the slash is at 0, and one byte is kept so that the folder is "/" and not an
    // empty path.
    return RealPath(wxString::FromUtf8(path.data(), slash == 0 ? 1 : slash));
}

ProjectTrust GetProjectTrust(const wxString& projectPath) {
    const TConfigFile* settings = GetEditorSettings();
    const wxString folder = ProjectTrustFolder(projectPath);
    if (settings == nullptr || folder.IsEmpty()) return ProjectTrust::kUnknown;
    bool found = false;
    const int n = FindEntry(*settings, folder, found);
    bool run = false;
    // A folder entry whose answer key is missing counts as never answered.
    if (!found || !settings->GetBool(AnswerKey(n), run)) return ProjectTrust::kUnknown;
    return run ? ProjectTrust::kTrusted : ProjectTrust::kRefused;
}

bool SetProjectTrust(const wxString& projectPath, bool trusted) {
    TConfigFile* settings = GetEditorSettings();
    const wxString folder = ProjectTrustFolder(projectPath);
    // A line end would split the entry in the settings file.
    if (settings == nullptr || folder.IsEmpty() || folder.Contains(wxString(L"\n"))) {
        if (GetLogLevel() >= 0)
            Log(0, L"The answer for the plug-ins of %ls cannot be kept.", projectPath.wc_str());
        return false;
    }
    bool found = false;
    const int n = FindEntry(*settings, folder, found);
    settings->SetString(FolderKey(n), folder);
    settings->SetBool(AnswerKey(n), trusted);
    if (settings->Save()) return true;
    if (GetLogLevel() >= 0) Log(0, L"The editor's settings could not be saved.");
    return false;
}

void BoundProjectFiles(const wxString& projectPath) {
    const bool trusted = GetProjectTrust(projectPath) == ProjectTrust::kTrusted;
    SetGameFolder(trusted ? wxString() : ProjectTrustFolder(projectPath));
}

bool CanAskAboutProjects() {
    return g_canAsk;
}

void SetCanAskAboutProjects(bool can) {
    g_canAsk = can;
}
