#include "build/exporters/AndroidBinaryRewrite.h"

#include "build/exporters/ByteFields.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t kStringPoolWord = 0x001C0001;
constexpr uint32_t kStartElementWord = 0x00100102;
constexpr uint32_t kUtf8Flag = 0x100;
constexpr size_t kPoolHeader = 28;
constexpr size_t kAttributeStart = 36;
constexpr size_t kAttributeSize = 20;

using Text = std::u32string;

Text DecodeUtf8(const std::string& bytes) {
    Text out;
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t lead = uint8_t(bytes[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xC0 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= bytes.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(bytes[i + size_t(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        out += valid ? code : U'\uFFFD';
        i += valid ? size_t(extra) + 1 : 1;
    }
    return out;
}

std::vector<uint16_t> EncodeUtf16(const Text& text) {
    std::vector<uint16_t> units;
    for (char32_t c : text) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units.push_back(uint16_t(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(uint16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(uint16_t(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    return units;
}

Text DecodeUtf16(const std::string& bytes, size_t at, size_t count, bool stopAtZero) {
    Text out;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t unit = ReadU16(bytes, at + 2 * i);
        if (unit == 0 && stopAtZero) break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            const uint16_t low = ReadU16(bytes, at + 2 * i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                out += char32_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        out += char32_t(unit);
    }
    return out;
}

struct StringPool {
    size_t start = 0;
    size_t end = 0; // past the pool chunk
    uint32_t flags = 0;
    std::vector<Text> strings;
    size_t farthest = 0; // where the units of the farthest string end (UTF-16 pools)
};

// A UTF-16 length field, short or long form; false when it runs past limit.
bool ReadUtf16Length(const std::string& bytes, size_t& at, size_t limit, size_t& length) {
    if (!FitsIn(limit, at, 2)) return false;
    length = ReadU16(bytes, at);
    at += 2;
    if ((length & 0x8000) == 0) return true;
    if (!FitsIn(limit, at, 2)) return false;
    length = (length & 0x7FFF) << 16 | ReadU16(bytes, at);
    at += 2;
    return true;
}

// A UTF-8 length byte, one or two bytes long.
bool ReadUtf8Length(const std::string& bytes, size_t& at, size_t limit, size_t& length) {
    if (!FitsIn(limit, at, 1)) return false;
    length = uint8_t(bytes[at++]);
    if ((length & 0x80) == 0) return true;
    if (!FitsIn(limit, at, 1)) return false;
    length = (length & 0x7F) << 8 | uint8_t(bytes[at++]);
    return true;
}

bool ReadPoolString(const std::string& bytes, StringPool& pool, size_t at, bool stopAtZero) {
    size_t length = 0;
    if ((pool.flags & kUtf8Flag) != 0) {
        size_t units = 0;
        if (!ReadUtf8Length(bytes, at, pool.end, units) || !ReadUtf8Length(bytes, at, pool.end, length) ||
            !FitsIn(pool.end, at, length))
            return false;
        pool.strings.push_back(DecodeUtf8(bytes.substr(at, length)));
        return true;
    }
    if (!ReadUtf16Length(bytes, at, pool.end, length) || !FitsIn(pool.end, at, uint64_t(length) * 2)) return false;
    pool.strings.push_back(DecodeUtf16(bytes, at, length, stopAtZero));
    if (at + 2 * length > pool.farthest) pool.farthest = at + 2 * length;
    return true;
}

// The unstyled string pool at start, read whole; nothing when its fields do
// not hold together.
std::optional<StringPool> ReadPool(const std::string& bytes, size_t start, bool stopAtZero) {
    if (!FitsIn(bytes.size(), start, kPoolHeader) || ReadU32(bytes, start) != kStringPoolWord) return std::nullopt;
    StringPool pool;
    pool.start = start;
    const uint32_t size = ReadU32(bytes, start + 4);
    const uint32_t count = ReadU32(bytes, start + 8);
    pool.flags = ReadU32(bytes, start + 16);
    const uint64_t data = kPoolHeader + uint64_t(count) * 4;
    if (!FitsIn(bytes.size(), start, size) || data > size || ReadU32(bytes, start + 12) != 0 ||
        ReadU32(bytes, start + 20) != data)
        return std::nullopt;
    pool.end = start + size;
    pool.farthest = start + size_t(data);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = start + data + ReadU32(bytes, start + kPoolHeader + 4 * size_t(i));
        if (!ReadPoolString(bytes, pool, size_t(at < pool.end ? at : pool.end), stopAtZero)) return std::nullopt;
    }
    return pool;
}

// The offset table and the strings, each a length, its units and a zero.
void AppendPoolStrings(std::string& out, const std::vector<Text>& strings) {
    std::string data;
    for (const Text& text : strings) {
        AppendU32(out, uint32_t(data.size()));
        const std::vector<uint16_t> units = EncodeUtf16(text);
        const size_t length = units.size() < 0x7FFFFFFF ? units.size() : 0x7FFFFFFF;
        if (length >= 0x8000) AppendU16(data, uint16_t(0x8000 | length >> 16));
        AppendU16(data, uint16_t(length & 0xFFFF));
        for (size_t i = 0; i < length; ++i) AppendU16(data, units[i]);
        AppendU16(data, 0);
    }
    out += data;
}

bool ContainsAscii(const Text& text, const char* ascii) {
    return text.find(DecodeUtf8(ascii)) != Text::npos;
}

uint32_t DecimalValue(const std::string& text) {
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + uint64_t(c - '0');
        if (value > 0x7FFFFFFF) return 0x7FFFFFFF;
    }
    return uint32_t(value);
}

struct ManifestValues {
    Text package;
    Text versionName;
    uint32_t versionCode = 0;
    bool portrait = false;
};

void RewriteAttribute(std::string& chunks, size_t at, const Text& element, StringPool& pool,
                      const ManifestValues& values) {
    const uint32_t name = ReadU32(chunks, at + 4);
    const uint32_t raw = ReadU32(chunks, at + 8);
    if (name >= pool.strings.size()) return;
    const Text& attribute = pool.strings[name];
    const bool manifest = element == U"manifest";
    const bool hasRaw = raw < pool.strings.size();
    if (manifest && attribute == U"package" && hasRaw) pool.strings[raw] = values.package;
    if (manifest && attribute == U"versionName" && hasRaw) pool.strings[raw] = values.versionName;
    if (manifest && attribute == U"versionCode") PutU32(chunks, at + 16, values.versionCode);
    if (element == U"activity" && attribute == U"screenOrientation" && values.portrait) PutU32(chunks, at + 16, 1);
}

// The chunks behind the pool, with the manifest's typed values set; the
// pool's strings change in place.
void RewriteElements(std::string& chunks, StringPool& pool, const ManifestValues& values) {
    size_t at = 0;
    while (FitsIn(chunks.size(), at, 8)) {
        const uint32_t size = ReadU32(chunks, at + 4);
        if (size < 8 || !FitsIn(chunks.size(), at, size)) return;
        if (ReadU32(chunks, at) == kStartElementWord && size >= kAttributeStart) {
            const uint32_t name = ReadU32(chunks, at + 20);
            const size_t count = ReadU16(chunks, at + 28);
            if (name < pool.strings.size() && kAttributeStart + count * kAttributeSize <= size) {
                const Text element = pool.strings[name];
                for (size_t i = 0; i < count; ++i)
                    RewriteAttribute(chunks, at + kAttributeStart + i * kAttributeSize, element, pool, values);
            }
        }
        at += size;
    }
}

} // namespace

std::string RewriteBinaryManifest(const std::string& bytes, const BuildSettingsList& settings) {
    std::optional<StringPool> pool = ReadPool(bytes, 8, false);
    if (!pool) return bytes;
    ManifestValues values;
    values.package = DecodeUtf8(GetBuildSetting(settings, "android/package"));
    values.versionName = DecodeUtf8(GetBuildSetting(settings, "android/versionName"));
    values.versionCode = DecimalValue(GetBuildSetting(settings, "android/versionCode"));
    values.portrait = GetBuildSetting(settings, "android/orientation") == "true";
    std::string chunks = bytes.substr(pool->end);
    RewriteElements(chunks, *pool, values);

    std::string out = bytes.substr(0, 8 + kPoolHeader);
    PutU32(out, 8 + 16, pool->flags & ~kUtf8Flag);
    AppendPoolStrings(out, pool->strings);
    // A UTF-8 pool's tail belongs to its own encoding and is not carried over.
    if ((pool->flags & kUtf8Flag) == 0) out += bytes.substr(pool->farthest, pool->end - pool->farthest);
    PadToMultipleOf4(out);
    const size_t poolPart = out.size() - 8;
    out += chunks;
    PadToMultipleOf4(out);
    PutU32(out, 4, uint32_t(out.size()));
    PutU32(out, 12, uint32_t(poolPart));
    return out;
}

std::string RewriteResourceTable(const std::string& bytes, const BuildSettingsList& settings) {
    std::optional<StringPool> pool = ReadPool(bytes, 12, true);
    if (!pool) return bytes;
    const Text name = DecodeUtf8(GetBuildSetting(settings, "gamename"));
    for (Text& text : pool->strings)
        if (ContainsAscii(text, "Tessarline Player")) text = name;

    std::string out = bytes.substr(0, 12 + kPoolHeader);
    PutU32(out, 12 + 16, pool->flags & ~kUtf8Flag);
    AppendPoolStrings(out, pool->strings);
    PadToMultipleOf4(out);
    PutU32(out, 16, uint32_t(out.size() - 12));
    out += bytes.substr(pool->end);
    PutU32(out, 4, uint32_t(out.size()));
    return out;
}
