// A savegame handed to "-dec" may be anything: the dump reads it without
// faults and writes its three files, however the data links its tables.

#include "FuzzInputSupport.h"
#include "game/control/SavegameDump.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzInputPath("savegame_dump", ".dat");
    static const int quiet = (SetLogLevel(-1), 0);
    (void)quiet;
    if (!FuzzWriteInput(path, data, size)) return 0;
    DumpSavegame(wxString::FromStdString(path), wxString());
    for (const char* suffix : {".kc.txt", ".lua", ".xml"})
        std::remove((path + suffix).c_str());
    return 0;
}
