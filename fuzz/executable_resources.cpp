// Rewrites untrusted bytes as the Windows player's executable: the rewrite
// may not read or write outside the image, and an image it changes keeps
// the bytes up to its PE signature, and the signature, where they were. An
// image whose signature is at offset 0 has no DOS header of its own: its
// headers there are the rewrite's to change.

#include "build/exporters/ExecutableResources.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The end of the PE signature at the offset that 0x3C names, as the rewrite
// looks for it; 0 where there is none.
size_t SignatureEnd(const std::string& image) {
    if (image.size() < 0x40) return 0;
    uint32_t at = 0;
    std::memcpy(&at, image.data() + 0x3C, sizeof at);
    if (at > image.size() - 4 || image.compare(at, 4, std::string("PE\0\0", 4)) != 0) return 0;
    return size_t(at) + 4;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string image(reinterpret_cast<const char*>(data), size);
    const std::string out = RewriteExecutableResources(image, {{"windows/versionCode", "1.2.3.4"}, {"gamename", "G"}});
    const size_t kept = SignatureEnd(image);
    if (out != image && (kept == 0 || out.size() < kept || out.compare(0, kept, image, 0, kept) != 0)) std::abort();
    return 0;
}
