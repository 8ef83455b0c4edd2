// Loads untrusted bytes as an XML project into a game root. The first byte
// chooses the byte layer: plain text, or the chunked form of a container
// entry (big-endian sizes, zlib chunks, an end marker).

#include "data/schema/TTessarlineGame.h"
#include "files/TKedFile.h"
#include "files/XmlProjectLoader.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string InputPath() {
    return "/tmp/fuzz_xml_project_" + std::to_string(getpid()) + ".ked";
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
    bool chunked = data[0] & 1;
    int pass = (data[0] & 2) ? 0 : 2;
    if (!WriteInput(data + 1, size - 1)) return 0;
    TKedFile file;
    if (!file.OpenPath(wxString::FromStdString(InputPath()))) return 0;
    file.SetEntryFlags(chunked ? kEntryChunked : 0);
    TTessarlineGame& root = Root();
    root.ClearAllObjects();
    int version = -1;
    if (LoadProjectXml(&root, file, wxString(), 100, pass, &version, nullptr, nullptr, 44) && pass == 0)
        LoadProjectXml(&root, file, wxString(), 100, 1, &version, nullptr, nullptr, 44);
    root.ApplyPendingParents();
    root.ClearAllObjects();
    return 0;
}
