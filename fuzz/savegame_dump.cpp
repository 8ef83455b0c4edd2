// A savegame handed to "-dec" may be anything: the dump reads it without
// faults and writes its three files, however the data links its tables. One
// root serves every input, emptied after each as a new one would be.

#include "FuzzInputSupport.h"
#include "game/control/SavegameDump.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStartWithRoot();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzInputPath("savegame_dump", ".dat");
    if (!FuzzWriteInput(path, data, size)) return 0;
    TTessarlineGame& root = FuzzRoot();
    DumpSavegameInto(root, wxString::FromStdString(path), wxString());
    FuzzResetRoot(root);
    return 0;
}
