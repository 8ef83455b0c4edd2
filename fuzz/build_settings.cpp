// Reads untrusted text as stored build settings; what it reads, stored and
// read again, must store and read back unchanged (bytes that are no UTF-8
// are dropped by the first store).

#include "build/BuildSettings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BuildSettingsList pairs;
    ParseBuildSettings(pairs, std::string(reinterpret_cast<const char*>(data), size));
    BuildSettingsList stored, again;
    ParseBuildSettings(stored, SerializeBuildSettings(pairs).ToUtf8());
    ParseBuildSettings(again, SerializeBuildSettings(stored).ToUtf8());
    if (again != stored) std::abort();
    return 0;
}
