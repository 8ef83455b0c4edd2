// Binary project files built around the fuzzer's bytes. The bytes are the
// plain data block (tag tree, then value stream); the harness adds what a
// mutation would break at once: the header with matching sizes, the zlib
// packing, and for the masked form the masked tree and the scrambled block.
// So the inputs reach the tree and value readers instead of failing at the
// header or the inflate.

#pragma once

#include "files/KbinTree.h"
#include "files/PasswordScrambler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <zlib.h>

struct TKbinFuzzForm {
    bool masked = false;
    bool compressed = false;
    int32_t version = -1; // replaces the block's data version when not -1
};

namespace kbinfuzz {

inline uint16_t Get16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

inline uint32_t Get32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

inline void Put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

inline void Append32(std::string& b, uint32_t v) {
    b.append(4, '\0');
    Put32(b, b.size() - 4, v);
}

// Walks the tag tree at `at`, masking its tags and counts when asked; the
// position after it, or npos when the tree is cut or too deep.
inline size_t WalkTree(std::string& b, size_t at, bool mask, int depth = 0) {
    if (depth > kKbinMaxDepth || at + 4 > b.size()) return std::string::npos;
    const uint16_t count = Get16(b, at + 2);
    if (mask) {
        const uint16_t tag = Get16(b, at) ^ kKbinTagMask, masked = count ^ kKbinCountMask;
        b[at] = char(tag), b[at + 1] = char(tag >> 8), b[at + 2] = char(masked),
        b[at + 3] = char(masked >> 8);
    }
    at += 4;
    for (uint16_t i = 0; i < count && at != std::string::npos; ++i)
        at = WalkTree(b, at, mask, depth + 1);
    return at;
}

// The data version follows the section marker, project type and revision
// (files without stamps have no marker).
inline void ReplaceVersion(std::string& block, size_t values, int32_t version) {
    if (values == std::string::npos || values + 4 > block.size()) return;
    const size_t at = values + (Get32(block, values) == kKbinSectionMarker ? 12 : 8);
    if (at + 4 <= block.size()) Put32(block, at, uint32_t(version));
}

// The block packed as the writer packs it (a zlib stream at the default
// level). One deflate state serves the whole run: a new one per input costs
// more than the load it feeds.
inline bool Deflate(const std::string& block, std::string& out) {
    static z_stream z = [] {
        z_stream made{};
        deflateInit(&made, Z_DEFAULT_COMPRESSION);
        return made;
    }();
    if (deflateReset(&z) != Z_OK) return false;
    out.resize(deflateBound(&z, uLong(block.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
    z.avail_in = uInt(block.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(z.total_out);
    return true;
}

} // namespace kbinfuzz

// The whole file: header, then the block as the form asks.
inline std::string MakeKbinFile(const uint8_t* data, size_t size, const TKbinFuzzForm& form) {
    std::string block(reinterpret_cast<const char*>(data), size);
    std::string probe = block;
    const size_t values = kbinfuzz::WalkTree(probe, 0, false);
    if (form.version != -1) kbinfuzz::ReplaceVersion(block, values, form.version);
    if (form.masked && values != std::string::npos) kbinfuzz::WalkTree(block, 0, true);
    std::string stored;
    if (!form.compressed || block.empty() || !kbinfuzz::Deflate(block, stored)) stored = block;
    const uint32_t objectCount = 1;
    const uint32_t key = form.masked ? objectCount ^ kKbinKeyConstant : 0;
    if (form.masked) ScrambleBytesWithSeed(reinterpret_cast<uint8_t*>(stored.data()), stored.size(), key);
    std::string file = form.masked ? std::string("\x03\x00\x02\x05", 4) : std::string("KBIN");
    file.reserve(12 + stored.size());
    kbinfuzz::Append32(file, form.masked ? key : objectCount);
    kbinfuzz::Append32(file, uint32_t(block.size()) ^ key);
    kbinfuzz::Append32(file, uint32_t(stored.size()) ^ key);
    file += stored;
    return file;
}
