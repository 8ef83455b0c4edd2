// Settings texts of components come from game files: reading the
// single-quoted JSON form must never crash, and a text the video-path step
// rewrote must read back to itself when rewritten again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/schema/SingleQuotedJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    JsonToSingleQuoted(SingleQuotedToJson(text));
    std::string once, twice;
    if (!PrefixStringMember(text, "m", "tespath:", once)) return 0;
    if (!PrefixStringMember(once, "m", "tespath:", twice) || twice != once) __builtin_trap();
    return 0;
}
