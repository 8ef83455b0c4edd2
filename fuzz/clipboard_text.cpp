// Reads untrusted text as objects copied to the clipboard, into a root of the
// game schema (the clipboard root repeats its tables).

#include "FuzzInputSupport.h"
#include "files/XmlProjectLoader.h"
#include "platform/wxString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStartWithRoot();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TTessarlineGame& root = FuzzRoot();
    LoadFromClipboardXml(&root, wxString::FromUtf8(reinterpret_cast<const char*>(data), size));
    root.ApplyPendingParents();
    root.ClearAllObjects();
    return 0;
}
