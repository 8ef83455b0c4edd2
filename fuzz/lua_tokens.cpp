// Lua texts of any shape, as the Lua service colours them: every token lies
// inside the text, in order, and none is empty.

#include "orlin/services/LuaTokens.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    uint32_t previousEnd = 0;
    for (const LuaToken& token : LexLua(text)) {
        if (token.start < previousEnd || token.end <= token.start || token.end > text.size()) std::abort();
        previousEnd = token.end;
    }
    return 0;
}
