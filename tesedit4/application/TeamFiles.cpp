/*
 * Makes a member's copy in three steps, load, mark and save, and then brings the plug-ins folder
 * along. A step that fails ends the work with false, so false can also mean that the project file
 * was written and just the plug-ins are missing. Path comparison asks the file system first and
 * falls back on resolved names. The import side keeps one registered function and forwards to it,
 * so the starter has to be set before a merge is begun.
 */
#include "application/TeamFiles.h"

#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"

#include <filesystem>
#include <system_error>

namespace {

TeamImportStarter& TeamImportHook() {
    static TeamImportStarter starter;
    return starter;
}

// The editor's mode of the loader: one pass, parents and links repaired.
constexpr int32_t kTeamCopyLoadMode = 2;

// A copy in another folder takes the project's plug-ins along: the copy
// names them, and opened without them it would not load them.
bool CopyPlugins(const wxString& masterPath, const wxString& copyPath) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(masterPath.ToUtf8()).parent_path() / "plugins";
    const fs::path to = fs::path(copyPath.ToUtf8()).parent_path() / "plugins";
    std::error_code error;
    // A master without a plug-ins folder counts as success, and so does a copy in the master's own
    // folder, where source and target would be the same.
    if (!fs::is_directory(from, error) || fs::equivalent(from.parent_path(), to.parent_path(), error))
        return true;
    // Files the target already has are overwritten; plug-ins that exist only there stay.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (!error) return true;
    if (GetLogLevel() >= 0)
        Log(0, L"the plug-ins of the team file could not be copied to %ls: %ls",
            wxString::FromStdString(to.string()).wc_str(), wxString::FromStdString(error.message()).wc_str());
    return false;
}

} // namespace

bool WriteTeamCopy(const wxString& masterPath, const wxString& copyPath) {
    TTessarlineGame copy;
    if (!LoadProject(&copy, masterPath, wxString(), 0, kTeamCopyLoadMode, nullptr, nullptr, nullptr)) {
        if (GetLogLevel() >= 0)
            Log(0, L"the team file could not be made: %ls did not load", masterPath.wc_str());
        return false;
    }
    copy.MarkTeamMember();
    if (!SaveProject(&copy, copyPath, nullptr)) {
        if (GetLogLevel() >= 0) Log(0, L"the team file %ls could not be written", copyPath.wc_str());
        return false;
    }
    return CopyPlugins(masterPath, copyPath);
}

bool IsSameProjectFile(const wxString& a, const wxString& b) {
    if (a.IsEmpty() || b.IsEmpty()) return false;
    const std::filesystem::path first(a.ToUtf8());
    const std::filesystem::path second(b.ToUtf8());
    std::error_code error;
    // This needs existing files. Otherwise the resolved paths decide: "/p/x/../b" and "/p/b" match
    // before b is written, x being a plain folder.
    if (std::filesystem::equivalent(first, second, error)) return true;
    const std::filesystem::path left = std::filesystem::weakly_canonical(first, error);
    if (error) return false;
    const std::filesystem::path right = std::filesystem::weakly_canonical(second, error);
    return !error && left == right;
}

void SetTeamImportStarter(TeamImportStarter starter) {
    TeamImportHook() = std::move(starter);
}

bool HasTeamImportStarter() {
    return bool(TeamImportHook());
}

void StartTeamImport(BaseContainer* root, TTessarline* master, const wxString& path,
                     std::function<void()> closed) {
    // Without a starter closed is not called either, so a caller that waits for it has to ask
    // HasTeamImportStarter first.
    if (TeamImportHook()) TeamImportHook()(root, master, path, std::move(closed));
}
