// Rewrites untrusted bytes as the Android player's compiled manifest and
// resource table: neither may read outside the entry, and a rewritten
// entry states its true length and keeps a length that is a multiple of 4.

#include "build/exporters/AndroidBinaryRewrite.h"
#include "build/exporters/ByteFields.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const BuildSettingsList settings = {{"android/package", "com.acme.game"}, {"android/versionCode", "12"},
                                        {"android/versionName", "1.0"},       {"android/orientation", "true"},
                                        {"gamename", "Spiel \xc3\xbc \xf0\x9f\x98\x80"}};
    const std::string manifest = RewriteBinaryManifest(bytes, settings);
    if (manifest != bytes && (manifest.size() % 4 != 0 || ReadU32(manifest, 4) != manifest.size())) std::abort();
    const std::string table = RewriteResourceTable(bytes, settings);
    if (table != bytes && ReadU32(table, 4) != table.size()) std::abort();
    return 0;
}
