// Decodes untrusted text as Base64; whatever it decodes to must encode and
// decode back to the same bytes.

#include "files/Base64.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = Base64Decode(text);
    const std::string again =
        Base64Decode(Base64Encode(decoded.data(), static_cast<uint32_t>(decoded.size())));
    if (again != decoded) std::abort();
    return 0;
}
