// Untrusted lip-sync files: every line with a tab gives one pair, and
// nothing reads out of bounds.

#include "text/LipSync.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TLipSyncList pairs;
    ParseLipSync(text, pairs);
    if (pairs.size() > size) std::abort();
    return 0;
}
