// Loads a whole game from untrusted bytes the way the programs do, upgrade
// steps included: the editor's single pass, or the player's first pass
// followed by the full load with the player-only repairs. The first byte
// chooses: bit 0 a binary project (the bytes are its plain data block, see
// KbinFuzzInput.h) rather than XML text, bit 1 the player's road, bit 2 the
// masked binary form, bit 3 a zlib-packed block. The second byte sets the
// binary project's data version (99 to 209), so the steps of older versions
// run; XML inputs carry their version in the text.

#include "FuzzInputSupport.h"
#include "KbinFuzzInput.h"
#include "files/GameDataLoading.h"
#include "files/ProjectFiles.h"
#include "files/XmlProjectLoader.h"
#include "platform/wxString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetXmlProjectTextLimit(64u << 20);
    return FuzzStartWithRoot();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    const bool binary = mode & 1, player = mode & 2;
    std::string file(reinterpret_cast<const char*>(data + 2), size - 2);
    if (binary) {
        TKbinFuzzForm form;
        form.masked = mode & 4;
        form.compressed = mode & 8;
        form.version = 99 + data[1] % 111;
        file = MakeKbinFile(data + 2, size - 2, form);
    }
    static const std::string input = FuzzInputPath("game_load", ".ked");
    if (!FuzzWriteInput(input, reinterpret_cast<const uint8_t*>(file.data()), file.size())) return 0;
    TTessarlineGame& root = FuzzRoot();
    const wxString path = wxString::FromStdString(input);
    TTessarline::SetLoadingFlag(player);
    if (!player)
        LoadGameData(&root, path, wxString(), 2, true, nullptr, nullptr);
    else if (LoadProject(&root, path, wxString(), 0, 0, nullptr, nullptr, nullptr))
        LoadGameData(&root, path, wxString(), 1, true, nullptr, nullptr);
    TTessarline::SetLoadingFlag(false);
    FuzzResetRoot(root);
    return 0;
}
