/*
 * Searches the built-in table by name and inflates the first match into the caller's string.
 */
#include "render/backend/BuiltinShaders.h"

#include <zlib.h>

#include <cstring>

bool FindBuiltinShader(const char* name, std::string& output) {
    for (int i = 0; i < kBuiltinShaderCount; ++i) {
        const BuiltinShaderEntry& entry = kBuiltinShaders[i];
        if (std::strcmp(entry.name, name) != 0) continue;
        output.resize(size_t(entry.uncompressedSize));
        // Goes in as the room available and comes back as the bytes written, so a short text fails
        // the test below.
        uLongf size = uLongf(entry.uncompressedSize);
        const int result = uncompress(reinterpret_cast<Bytef*>(output.data()), &size, entry.data,
                                      uLong(entry.compressedSize));
        return result == Z_OK && size == uLongf(entry.uncompressedSize);
    }
    return false;
}
