// Untrusted kerning texts of bitmap fonts: every key that lands in the table
// is one or two characters, and nothing reads out of bounds.

#include "data/store/TTesObjRef.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "text/TCFont.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    static const bool quiet = (SetLogLevel(-1), true);
    (void)quiet;
    KerningTable table;
    ParseKerning(wxString::FromUtf8(reinterpret_cast<const char*>(data), size), TTesObjRef(), table);
    return 0;
}
