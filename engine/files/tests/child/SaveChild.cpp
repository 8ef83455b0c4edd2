// A program the save tests start, kill at random moments and run twice at
// once. It saves one file over and over, each save a new version:
//   SaveChild project <path> <objects per table> <first revision> <count>
//     a game project (".ked" XML, ".keb" binary) whose revision numbers the
//     version;
//   SaveChild settings <path> <first value> <count>
//     a settings file whose key "S/n" numbers the version.
// It exits with 0 when every save reported success.

#include "../SaveChildProject.h"

#include "files/ProjectFiles.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int SaveProjects(const wxString& path, int perTable, int first, int count) {
    TTessarlineGame root;
    FillSaveChildProject(root, perTable);
    for (int i = 0; i < count; ++i) {
        root.SetRevision(first + i);
        if (!SaveProject(&root, path, nullptr)) return 1;
    }
    return 0;
}

int SaveSettings(const wxString& path, int first, int count) {
    TConfigFile settings(path, false);
    // Enough text that a save takes more than one write.
    settings.SetString(wxString(L"S/text"), wxString(std::wstring(20000, L'x').c_str()));
    for (int i = 0; i < count; ++i) {
        settings.SetInt(wxString(L"S/n"), first + i);
        if (!settings.Save()) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SetLogLevel(0);
    if (argc == 6 && std::strcmp(argv[1], "project") == 0)
        return SaveProjects(wxString::FromCStr(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                            std::atoi(argv[5]));
    if (argc == 5 && std::strcmp(argv[1], "settings") == 0)
        return SaveSettings(wxString::FromCStr(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    return 2;
}
