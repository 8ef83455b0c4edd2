#include "animation/model/GltfFormatCheck.h"

#include "platform/RapidJson.h"

#include <cstring>
#include <string_view>

namespace {

constexpr uint32_t kGlbJsonChunk = 0x4E4F534A; // "JSON", little-endian
constexpr uint32_t kGlbBinChunk = 0x004E4942;  // "BIN\0"

uint32_t GlbWord(const uint8_t* at) {
    uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The JSON chunk of a version 2 container, and the BIN chunk's header
// wherever the container's length says one follows.
bool BinaryJson(const uint8_t* data, size_t size, std::string_view& json) {
    if (size < 20 || std::memcmp(data, "glTF", 4) != 0 || GlbWord(data + 4) != 2) return false;
    const uint64_t length = GlbWord(data + 12);
    if (GlbWord(data + 16) != kGlbJsonChunk || length > size - 20) return false;
    const uint64_t body = 20 + ((length + 3) & ~uint64_t(3)) + 8;
    if (GlbWord(data + 8) >= body && (body > size || GlbWord(data + body - 4) != kGlbBinChunk)) return false;
    json = std::string_view(reinterpret_cast<const char*>(data) + 20, size_t(length));
    return true;
}

// Follows the document as it is read: the top level's first "asset" object
// and, in it, the first "version", which must be a text starting with 2.
class VersionScan : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, VersionScan> {
public:
    bool versionTwo = false;
    bool rootIsObject = false;

    bool Default() { return Value(); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (m_next == kVersion) versionTwo = length > 0 && text[0] == '2';
        return Value();
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        m_next = kOther;
        if (m_depth == 1 && key == "asset" && !m_assetSeen) m_next = kAsset;
        if (m_depth == 2 && m_inAsset && key == "version" && !m_versionSeen) m_next = kVersion;
        return true;
    }
    bool StartObject() {
        if (m_depth == 0) rootIsObject = true;
        if (m_next == kAsset) m_inAsset = true;
        return Open();
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

private:
    enum Next { kOther, kAsset, kVersion };
    size_t m_depth = 0;
    Next m_next = kOther;
    bool m_inAsset = false;
    bool m_assetSeen = false;
    bool m_versionSeen = false;

    bool Value() {
        if (m_next == kVersion) m_versionSeen = true;
        if (m_next == kAsset) m_assetSeen = true; // an "asset" that is not an object
        m_next = kOther;
        return true;
    }
    bool Open() {
        Value();
        ++m_depth;
        return true;
    }
    bool Close() {
        if (--m_depth == 1 && m_inAsset) m_inAsset = false;
        return true;
    }
};

} // namespace

bool GltfVersionTwoFile(const uint8_t* data, size_t size, bool binary) {
    std::string_view json(reinterpret_cast<const char*>(data), size);
    if (binary && !BinaryJson(data, size, json)) return false;
    // The reader reads the text up to a zero byte.
    json = json.substr(0, json.find('\0'));
    // Iterative, so that deep nesting cannot run the stack out; otherwise no
    // leniency at all, so that nothing passes that the reader turns down.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    rapidjson::MemoryStream stream(json.data(), json.size());
    rapidjson::Reader reader;
    VersionScan scan;
    return !reader.Parse<kFlags>(stream, scan).IsError() && scan.rootIsObject && scan.versionTwo;
}
