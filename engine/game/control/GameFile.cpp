#include "game/control/GameFile.h"

#include "files/ComposedFileRegistry.h"
#include "files/ContainerPasswords.h"
#include "files/TComposedFile.h"
#include "platform/TFileStream.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"

#include <cstring>

namespace {

// The first four bytes of a file; "EOF_" when it has fewer or cannot be read.
void ReadFileMagic(const wxString& path, char (&magic)[4]) {
    std::memcpy(magic, "EOF_", 4);
    TFileStream file;
    char read[4];
    if (file.Open(path, wxString(L"rb")) && file.Read(read, 4) == 4) std::memcpy(magic, read, 4);
}

bool MagicIs(const char (&magic)[4], const char* kind) {
    return std::memcmp(magic, kind, 4) == 0;
}

// An older container names its project entry after the game file, numbered
// with the container's last entry.
wxString Tes3ProjectName(const wxString& name) {
    const int64_t count = GetMainComposedFile().GetEntryCount();
    wxString projectName = name;
    wxFileName::SetExt(projectName, wxString::Format(L"%s#v#-01#%05ld#", wxFileName::GetExt(name).wc_str(),
                                                     static_cast<long>(count > 0 ? count - 1 : 0)));
    return projectName;
}

} // namespace

wxString ResolveGamePath(const wxString& name) {
    wxString path = NormalizePathCopy(name);
    if (!PathIsAbsolute(path) && !NetworkFilesEnabled)
        path = NormalizePathCopy(TStandardPaths().GetDataDir() + L"/" + path);
    return path;
}

bool PrepareGameFile(const wxString& gamePath, wxString& projectName, wxString& password) {
    char magic[4];
    ReadFileMagic(gamePath, magic);
    password.Clear();
    const bool composed = MagicIs(magic, "TES5") || MagicIs(magic, "TES3");
    // A plain game after a composed one reads nothing from the other's
    // containers.
    if (!composed) DestroyRegistry();
    if (MagicIs(magic, "KBIN") || MagicIs(magic, "<?xm")) {
        projectName = gamePath;
        return true;
    }
    if (!composed) return true;
    password = GetGameDataPassword();
    if (!OpenMainComposedFile(gamePath, password)) return false;
    if (MagicIs(magic, "TES3")) {
        projectName = Tes3ProjectName(projectName);
        return true;
    }
    InitRegistry(password, {});
    projectName = wxString(L"game.keb");
    return true;
}
