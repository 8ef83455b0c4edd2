/*
 * Composes folder paths from one shared settings object and the environment, and creates some of
 * them on the way. The setters only store values; each getter composes its path anew, so a later
 * change shows in the next call. The per-user and log folders both come from ComposeUserDir, which
 * joins the data home and the program's part unless an override replaces them. Temporary files are
 * recorded in the same settings object, which is how DeleteTempFiles finds them.
 */
#include "platform/TStandardPaths.h"

#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"

#include <SDL.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct PathState {
    wxString company;
    wxString game;
    wxString fallback;
    wxString userDataOverride;
    bool editorFolder = false;
    bool flag2 = false;
    std::vector<wxString> tempFiles;
};

// The local static is built on the first call, so the settings exist however early a setter or
// getter runs.
PathState& PathSettings() {
    static PathState state;
    return state;
}

wxString FromUtf8Path(const char* text) {
    return wxString::FromCStr(text);
}

// An empty XDG_DATA_HOME counts as unset, as the XDG rules say.
const char* ReadXdgDataHome() {
    const char* value = SDL_getenv("XDG_DATA_HOME");
    return (value != nullptr && value[0] != 0) ? value : nullptr;
}

bool MakePrivateDir(const std::string& path) {
    // EEXIST counts as success because GetXdgDataHome calls this for every parent of a path, and
    // most of those exist already.
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

void AppendSlashIfMissing(wxString& path) {
    if (!path.EndsWith(FromUtf8Path("/"))) path += L"/";
}

// The per-game part below the data home: the editor's folder, or the company
// and game folders, or a folder named after the game file.
wxString ProgramFolder() {
    const PathState& state = PathSettings();
    // The editor flag wins over any names. The fallback serves only when company and game are both
    // empty; with just one of them set, the path has that single folder.
    if (state.editorFolder) return FromUtf8Path("Tessarline Editor/");
    if (state.company.IsEmpty() && state.game.IsEmpty())
        return FromUtf8Path("TessarlineStudio/") + state.fallback + L"/";
    wxString folder;
    if (state.company.HasText()) folder += state.company + L"/";
    if (state.game.HasText()) folder += state.game + L"/";
    return folder;
}

wxString ComposeUserDir() {
    wxString dir = GetXdgDataHome() + ProgramFolder();
    const wxString& override = PathSettings().userDataOverride;
    // The override replaces the whole path, data home included. GetXdgDataHome has run by then, so
    // the data home is created even when it is not used.
    if (override.HasText()) {
        dir = override;
        AppendSlashIfMissing(dir);
    }
    return dir;
}

void CreateOrLog(const wxString& dir, const wchar_t* message) {
    // A failure is only logged: the callers return the path all the same, so getting a path does
    // not prove that the folder exists.
    if (!MakeDirectories(dir) && GetLogLevel() >= 0) Log(0, message, dir.wc_str());
}

} // namespace

void SetProgramName(const wxString& company, const wxString& game, const wxString& fallback) {
    PathSettings().company = company;
    PathSettings().game = game;
    PathSettings().fallback = fallback;
}

void SetUserDataDirOverride(const wxString& directory) {
    PathSettings().userDataOverride = directory;
}
void SetPortableFlag(bool editorFolder) {
    PathSettings().editorFolder = editorFolder;
}
void SetPortableFlag2(bool flag) {
    PathSettings().flag2 = flag;
}

wxString GetXdgDataHome() {
    const char* value = ReadXdgDataHome();
    std::string suffix = "/";
    if (value == nullptr) {
        value = SDL_getenv("HOME");
        suffix = "/.local/share/";
    }
    if (value == nullptr) {
        SDL_SetError("neither XDG_DATA_HOME nor HOME environment is set");
        return wxString();
    }
    std::string path = value;
    // Avoids a double slash: HOME "/home/u/" loses the suffix's first "/" and gives
    // "/home/u/.local/share/", the same as "/home/u" does.
    if (!path.empty() && path.back() == '/') suffix.erase(0, 1);
    path += suffix;
    // Makes the parents from the top down, as mkdir creates one level at a time: "/home",
    // "/home/u", "/home/u/.local". Starting at 1 skips the root slash. A failure just ends the
    // loop, and the call on the full path below then reports the error.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/' && !MakePrivateDir(path.substr(0, i))) break;
    }
    if (!MakePrivateDir(path)) {
        SDL_SetError("Couldn't create directory '%s': '%s'", path.c_str(), std::strerror(errno));
        return wxString();
    }
    return wxString::FromStdString(path);
}

wxString TStandardPaths::GetDataDir(bool) const {
    return GetCwd();
}

wxString TStandardPaths::GetUserDataDir() const {
    wxString dir = ComposeUserDir();
    if (!DirExists(dir)) {
        AppendSlashIfMissing(dir);
        CreateOrLog(dir, L"cannot create directory (%s) for config");
    }
    return dir;
}

wxString TStandardPaths::GetLogFileDir() const {
    wxString dir = ComposeUserDir();
    if (!DirExists(dir)) CreateOrLog(dir, L"cannot create directory (%s) for logfile");
    return dir;
}

wxString TStandardPaths::GetSavegameDir() const {
    // Asking for this path creates the user data folder as a side effect.
    return GetUserDataDir() + L"Savegames";
}

wxString TStandardPaths::GetTempDir() const {
    for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {
        const char* value = std::getenv(name);
        // A variable that names no existing folder is passed over, and the next one is tried.
        if (value != nullptr && DirExists(FromUtf8Path(value))) return FromUtf8Path(value) + L"/";
    }
    if (DirExists(FromUtf8Path("/tmp"))) return FromUtf8Path("/tmp/");
    return FromUtf8Path("./");
}

std::string RunningProgramPath() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminator and cuts a long path silently, so a completely filled buffer is
    // treated as a failure.
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
    path.resize(static_cast<size_t>(length));
    return path;
}

wxString TStandardPaths::GetExecutableDir() const {
    std::string path = RunningProgramPath();
    if (path.empty()) return wxString();
    // Keeps the slash: "/opt/g/play" becomes "/opt/g/".
    path.erase(path.rfind('/') + 1);
    return FromUtf8Path(path.c_str());
}

wxString MakeTempFilePath(const wxString& name, const wxString& suffix) {
    wxString made =
        CreateTempFile(NormalizePathCopy(TStandardPaths().GetTempDir() + name), NormalizePathCopy(suffix));
    // Only files that were really created are recorded for DeleteTempFiles.
    if (made.HasText()) PathSettings().tempFiles.push_back(made);
    return made;
}

void DeleteTempFiles() {
    for (const wxString& path : PathSettings().tempFiles)
        RemoveFile(path);
    PathSettings().tempFiles.clear();
}
