// Loads untrusted bytes as an XML project into a game root. The first byte
// chooses the byte layer: plain text, or the chunked form of a container
// entry (big-endian sizes, zlib chunks, an end marker).

#include "FuzzInputSupport.h"
#include "files/TKedFile.h"
#include "files/XmlProjectLoader.h"
#include "platform/wxString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Chunks inflate about a thousandfold: a lower limit than the program's
    // keeps every input within the fuzzer's time and memory.
    SetXmlProjectTextLimit(64u << 20);
    return FuzzStartWithRoot();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    bool chunked = data[0] & 1;
    int pass = (data[0] & 2) ? 0 : 2;
    static const std::string path = FuzzInputPath("xml_project", ".ked");
    if (!FuzzWriteInput(path, data + 1, size - 1)) return 0;
    TKedFile file;
    if (!file.OpenPath(wxString::FromStdString(path))) return 0;
    file.SetEntryFlags(chunked ? kEntryChunked : 0);
    TTessarlineGame& root = FuzzRoot();
    root.ClearAllObjects();
    int version = -1;
    if (LoadProjectXml(&root, file, wxString(), 100, pass, &version, nullptr, nullptr, 44) && pass == 0)
        LoadProjectXml(&root, file, wxString(), 100, 1, &version, nullptr, nullptr, 44);
    root.ApplyPendingParents();
    root.ClearAllObjects();
    return 0;
}
