// Reads untrusted text as objects copied to the clipboard, into a root of the
// game schema (the clipboard root repeats its tables).

#include "data/schema/TTessarlineGame.h"
#include "files/XmlProjectLoader.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstdint>

namespace {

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
    TTessarlineGame& root = Root();
    LoadFromClipboardXml(&root, wxString::FromUtf8(reinterpret_cast<const char*>(data), size));
    root.ApplyPendingParents();
    root.ClearAllObjects();
    return 0;
}
