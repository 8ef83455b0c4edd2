// Rewrites untrusted bytes as the Windows player's executable: the rewrite
// may not read or write outside the image, and an image it changes keeps
// its signature where it was.

#include "build/exporters/ExecutableResources.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string image(reinterpret_cast<const char*>(data), size);
    const std::string out = RewriteExecutableResources(image, {{"windows/versionCode", "1.2.3.4"}, {"gamename", "G"}});
    if (out != image && (out.size() < 0x40 || out.compare(0, 0x40, image, 0, 0x40) != 0)) std::abort();
    return 0;
}
