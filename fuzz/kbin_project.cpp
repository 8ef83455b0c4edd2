// Loads untrusted bytes as a binary project ("KBIN" or the masked form) into
// a game root, as a project or as a savegame over it. The first byte chooses:
// bit 0 sets the player's loading flag (masked files are read only then),
// bit 1 reads the data as a savegame, bit 2 runs the two-pass start.

#include "FuzzInputSupport.h"
#include "files/KbinProject.h"
#include "files/ProjectFiles.h"
#include "platform/wxString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStartWithRoot();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint8_t mode = data[0];
    static const std::string input = FuzzInputPath("kbin_project", ".keb");
    if (!FuzzWriteInput(input, data + 1, size - 1)) return 0;
    TTessarline::SetLoadingFlag(mode & 1);
    TTessarlineGame& root = FuzzRoot();
    wxString path = wxString::FromStdString(input);
    int32_t kind = (mode & 2) ? 1 : 0;
    if (mode & 4) {
        if (LoadProject(&root, path, wxString(), kind, 0, nullptr, nullptr, nullptr))
            LoadProject(&root, path, wxString(), kind, 1, nullptr, nullptr, nullptr);
    } else {
        LoadProject(&root, path, wxString(), kind, 2, nullptr, nullptr, nullptr);
    }
    TTessarline::SetLoadingFlag(false);
    root.ClearAllObjects();
    return 0;
}
