#pragma once

// Little-endian fields of the binary formats the exporters rewrite in place.
// Readers take the offset unchecked: callers test the range first with
// FitsIn, which cannot overflow.

#include <cstddef>
#include <cstdint>
#include <string>

inline bool FitsIn(size_t size, uint64_t offset, uint64_t count) {
    return offset <= size && count <= size - offset;
}

inline uint16_t ReadU16(const std::string& bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

inline uint32_t ReadU32(const std::string& bytes, size_t at) {
    return uint32_t(ReadU16(bytes, at)) | uint32_t(ReadU16(bytes, at + 2)) << 16;
}

inline void PutU16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

inline void PutU32(std::string& bytes, size_t at, uint32_t value) {
    PutU16(bytes, at, uint16_t(value & 0xFFFF));
    PutU16(bytes, at + 2, uint16_t(value >> 16));
}

inline void AppendU16(std::string& bytes, uint16_t value) {
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

inline void AppendU32(std::string& bytes, uint32_t value) {
    AppendU16(bytes, uint16_t(value & 0xFFFF));
    AppendU16(bytes, uint16_t(value >> 16));
}

inline void PadToMultipleOf4(std::string& bytes) {
    while (bytes.size() % 4 != 0) bytes += '\0';
}
