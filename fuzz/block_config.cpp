// Stored block configurations, as project files carry them in the BlockConfig
// field: the first byte picks the block kind, the rest is the stored text.
// Any text is applied or refused without harm, the pins are built, and what
// the model writes reads back to the same text.

#include "orlin/services/BlockModel.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogLevel(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    const int32_t kind = data[0] % 36;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    BlockModel model;
    model.blockType = kind;
    model.ReadConfigText(text, {});
    // As the editor holds a block: its pins built (which may complete its texts).
    model.BuildPins();
    std::vector<BlockObjectHandle> links;
    std::string written;
    model.WriteConfigText(written, links);
    BlockModel again;
    again.blockType = kind;
    again.ReadConfigText(written, links);
    std::string rewritten;
    again.WriteConfigText(rewritten, links);
    if (rewritten != written) std::abort();
    return 0;
}
