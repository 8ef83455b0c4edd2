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

PathState& Paths() {
    static PathState state;
    return state;
}

wxString Wide(const char* text) {
    return wxString::FromCStr(text);
}

// An empty variable counts as unset, as the XDG rules say for XDG_DATA_HOME.
const char* ReadPathVariable(const char* name) {
    const char* value = SDL_getenv(name);
    return (value != nullptr && value[0] != 0) ? value : nullptr;
}

bool MakePrivateDir(const std::string& path) {
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

void AppendSlashIfMissing(wxString& path) {
    if (!path.EndsWith(Wide("/"))) path += L"/";
}

// The per-game part below the data home: the editor's folder, or the company
// and game folders, or a folder named after the game file.
wxString ProgramFolder() {
    const PathState& state = Paths();
    if (state.editorFolder) return Wide("Tessarline Editor/");
    if (state.company.IsEmpty() && state.game.IsEmpty())
        return Wide("TessarlineStudio/") + state.fallback + L"/";
    wxString folder;
    if (state.company.HasText()) folder += state.company + L"/";
    if (state.game.HasText()) folder += state.game + L"/";
    return folder;
}

wxString ComposeUserDir() {
    wxString dir = GetXdgDataHome() + ProgramFolder();
    const wxString& override = Paths().userDataOverride;
    if (override.HasText()) {
        dir = override;
        AppendSlashIfMissing(dir);
    }
    return dir;
}

void CreateOrLog(const wxString& dir, const wchar_t* message) {
    if (!MakeDirectories(dir) && GetLogLevel() >= 0) Log(0, message, dir.wc_str());
}

} // namespace

void SetProgramName(const wxString& company, const wxString& game, const wxString& fallback) {
    Paths().company = company;
    Paths().game = game;
    Paths().fallback = fallback;
}

void SetUserDataDirOverride(const wxString& directory) {
    Paths().userDataOverride = directory;
}
void SetPortableFlag(bool editorFolder) {
    Paths().editorFolder = editorFolder;
}
void SetPortableFlag2(bool flag) {
    Paths().flag2 = flag;
}

wxString GetXdgDataHome() {
    const char* value = ReadPathVariable("XDG_DATA_HOME");
    std::string suffix = "/";
    if (value == nullptr) {
        value = ReadPathVariable("HOME");
        suffix = "/.local/share/";
    }
    if (value == nullptr) {
        SDL_SetError("neither XDG_DATA_HOME nor HOME environment is set");
        return wxString();
    }
    std::string path = value;
    if (path.back() == '/') suffix.erase(0, 1);
    path += suffix;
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
    return GetUserDataDir() + L"Savegames";
}

wxString TStandardPaths::GetTempDir() const {
    for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && DirExists(Wide(value))) return Wide(value) + L"/";
    }
    if (DirExists(Wide("/tmp"))) return Wide("/tmp/");
    return Wide("./");
}

wxString TStandardPaths::GetExecutableDir() const {
    char* base = SDL_GetBasePath();
    wxString dir = Wide(base);
    SDL_free(base);
    return dir;
}

wxString MakeTempFilePath(const wxString& name, const wxString& suffix) {
    // Created at once under a name nobody can guess, so another user of the
    // shared folder cannot plant a file or link there first.
    wxString prefix = TStandardPaths().GetTempDir() + name + L"XXXXXX";
    NormalizePath(prefix);
    std::string tail = wxString::ToUtf8(NormalizePathCopy(suffix));
    std::string path = wxString::ToUtf8(prefix) + tail;
    int fd = mkstemps(path.data(), static_cast<int>(tail.size()));
    if (fd < 0) {
        if (GetLogLevel() >= 0) {
            wxString reason = Wide(std::strerror(errno));
            Log(0, L"cannot create temporary file %s [%s]", (prefix + suffix).wc_str(), reason.wc_str());
        }
        return wxString();
    }
    close(fd);
    wxString made = wxString::FromStdString(path);
    Paths().tempFiles.push_back(made);
    return made;
}

void DeleteTempFiles() {
    for (const wxString& path : Paths().tempFiles)
        RemoveFile(path);
    Paths().tempFiles.clear();
}
