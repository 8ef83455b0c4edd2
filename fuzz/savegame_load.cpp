// Reads a savegame made of untrusted bytes into a game root through the
// savegame loader, with the upgrade of older savegame data. The first byte
// chooses: bit 0 the saved data is a binary project (the bytes are its plain
// data block, see KbinFuzzInput.h) rather than XML text, bit 1 it sits in a
// savegame container scrambled with a password (as the player writes it)
// rather than in a bare file, bit 2 a zlib-packed block, bit 3 the player's
// loading flag. The second byte sets the binary data's version (99 to 209).

#include "FuzzInputSupport.h"
#include "KbinFuzzInput.h"
#include "files/ComposedFileFormat.h"
#include "files/ComposedFileWriter.h"
#include "files/GameDataLoading.h"
#include "files/TComposedFile.h"
#include "files/TMemoryBuffer.h"
#include "platform/wxString.h"

namespace {

const wchar_t* const kPassword = L"savegame password";

// The saved data as the player stores it: the first entry of a savegame
// container.
bool WriteContainer(const std::string& saved, const std::string& path) {
    TMemoryBuffer data;
    data.Reserve(saved.size());
    data.Append(saved.data(), saved.size());
    TComposedFile container;
    container.ResetIndex(-1, kComposedSavegame, true);
    wxString name;
    return container.AddBuffer(&data, wxString(L"ktp_savedata.xml"), name, 0) &&
           container.Write(true, wxString::FromStdString(path), wxString(kPassword), nullptr, nullptr,
                           nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStartWithRoot();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    std::string saved(reinterpret_cast<const char*>(data + 2), size - 2);
    if (mode & 1) {
        TKbinFuzzForm form;
        form.compressed = mode & 4;
        form.version = 99 + data[1] % 111;
        saved = MakeKbinFile(data + 2, size - 2, form);
    }
    static const std::string input = FuzzInputPath("savegame_load", ".dat");
    const bool written =
        (mode & 2) ? WriteContainer(saved, input)
                   : FuzzWriteInput(input, reinterpret_cast<const uint8_t*>(saved.data()), saved.size());
    if (!written) return 0;
    TTessarlineGame& root = FuzzRoot();
    TTessarline::SetLoadingFlag(mode & 8);
    LoadSavegame(&root, wxString::FromStdString(input), wxString(kPassword));
    TTessarline::SetLoadingFlag(false);
    FuzzResetRoot(root);
    return 0;
}
