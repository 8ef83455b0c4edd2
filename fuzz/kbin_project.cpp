// Loads a binary project built around untrusted bytes (the plain data block:
// tag tree and value stream, see KbinFuzzInput.h) into a game root, as a
// project or as a savegame over it, through the loaders' own entry point.
// The first byte chooses: bit 0 sets the player's loading flag (masked files
// are read only then), bit 1 reads the data as a savegame, bit 2 runs the
// two-pass start, bit 3 writes the masked form, bit 4 stores the block
// packed with zlib.

#include "FuzzInputSupport.h"
#include "KbinFuzzInput.h"
#include "files/ProjectFiles.h"
#include "platform/wxString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStartWithRoot();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint8_t mode = data[0];
    TKbinFuzzForm form;
    form.masked = mode & 8;
    form.compressed = mode & 16;
    std::string file = MakeKbinFile(data + 1, size - 1, form);
    static const std::string input = FuzzInputPath("kbin_project", ".keb");
    if (!FuzzWriteInput(input, reinterpret_cast<const uint8_t*>(file.data()), file.size())) return 0;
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
    FuzzResetRoot(root);
    return 0;
}
