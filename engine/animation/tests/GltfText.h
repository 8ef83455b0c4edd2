// glTF text written by code, for the 3D model tests' fixtures and the demo's
// model: the one buffer's bytes with their views and accessors, which the
// JSON then names, and the buffer inline as a data URI.
#pragma once

#include "files/Base64.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace gltftext {

constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;

struct TGltfBuffer {
    std::vector<uint8_t> bytes;
    std::ostringstream views, accessors;
    int count = 0;

    // Appends the values, 4-byte aligned, as a view and an accessor of that
    // many elements; returns the accessor's index. extra goes into the
    // accessor as it is (",\"min\":[...]").
    template <typename T>
    int Add(const std::vector<T>& values, int componentType, const char* type, int elements,
            const std::string& extra = "") {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        const size_t offset = bytes.size();
        bytes.resize(offset + values.size() * sizeof(T));
        std::memcpy(bytes.data() + offset, values.data(), values.size() * sizeof(T));
        const char* comma = count > 0 ? "," : "";
        views << comma << "{\"buffer\":0,\"byteOffset\":" << offset
              << ",\"byteLength\":" << values.size() * sizeof(T) << "}";
        accessors << comma << "{\"bufferView\":" << count << ",\"componentType\":" << componentType
                  << ",\"count\":" << elements << ",\"type\":\"" << type << "\"" << extra << "}";
        return count++;
    }

    // The "buffers", "bufferViews" and "accessors" members, without braces,
    // the buffer inline as a data URI.
    std::string Members() const {
        return MembersNamed("data:application/octet-stream;base64," +
                            Base64Encode(bytes.data(), uint32_t(bytes.size())));
    }
    // The same with the buffer's URI as given (a file name), or without one
    // when empty: the BIN chunk of a binary glTF.
    std::string MembersNamed(const std::string& uri) const {
        return "\"buffers\":[{\"byteLength\":" + std::to_string(bytes.size()) +
               (uri.empty() ? std::string() : ",\"uri\":\"" + uri + "\"") + "}],\"bufferViews\":[" +
               views.str() + "],\"accessors\":[" + accessors.str() + "]";
    }
};

} // namespace gltftext
