// Loads untrusted bytes as a binary project ("KBIN" or the masked form) into
// a game root, as a project or as a savegame over it. The first byte chooses:
// bit 0 sets the player's loading flag (masked files are read only then),
// bit 1 reads the data as a savegame, bit 2 runs the two-pass start.

#include "data/schema/TTessarlineGame.h"
#include "files/KbinProject.h"
#include "files/ProjectFiles.h"
#include "files/TKedFile.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string InputPath() {
    return "/tmp/fuzz_kbin_project_" + std::to_string(getpid()) + ".keb";
}

bool WriteInput(const uint8_t* data, size_t size) {
    FILE* out = std::fopen(InputPath().c_str(), "wb");
    if (!out) return false;
    bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

TTessarlineGame& Root() {
    static TTessarlineGame root;
    return root;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogLevel(-1);
    Root();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint8_t mode = data[0];
    if (!WriteInput(data + 1, size - 1)) return 0;
    TTessarline::SetLoadingFlag(mode & 1);
    TTessarlineGame& root = Root();
    wxString path = wxString::FromStdString(InputPath());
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
