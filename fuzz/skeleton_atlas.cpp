// Untrusted atlas texts: every region the reader keeps lies on its page, so
// its texture coordinates stay within 0..1, and nothing reads out of bounds.

#include "animation/skeleton/Atlas.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const spine::Atlas atlas(reinterpret_cast<const char*>(data), static_cast<int>(size), "dir/");
    for (const auto& region : atlas.Regions()) {
        const bool inside = region->u >= 0 && region->v >= 0 && region->u2 <= 1 && region->v2 <= 1;
        if (!inside || !region->page) std::abort();
    }
    if (!atlas.Error().empty() && !atlas.Regions().empty()) std::abort();
    return 0;
}
