#include "animation/model/GltfSkinCheck.h"

#include "animation/skeleton/RapidJsonDocument.h"

#include <cstring>
#include <string_view>

namespace {

constexpr uint32_t kJsonChunk = 0x4E4F534A; // "JSON", little-endian

uint32_t Word(const uint8_t* at) {
    uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The JSON of a glTF file: the first chunk of a binary one, else the whole
// file, up to a NUL as the importer reads it.
std::string_view GltfJson(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::string_view json(text, size);
    if (size >= 20 && std::memcmp(data, "glTF", 4) == 0) {
        const uint32_t length = Word(data + 12);
        if (Word(data + 16) != kJsonChunk || length > size - 20) return {};
        json = std::string_view(text + 20, length);
    }
    return json.substr(0, json.find('\0'));
}

} // namespace

bool GltfSkinLacksBindMatrices(const uint8_t* data, size_t size) {
    std::string_view json = GltfJson(data, size);
    if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
    // Iterative, so that deep nesting cannot run the stack out; and lenient
    // beyond the importer's own reading, so that nothing it reads is missed.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag |
                                rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
                                rapidjson::kParseNanAndInfFlag;
    rapidjson::Document document;
    document.Parse<kFlags>(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    if (!document.HasMember("skins") || !document["skins"].IsArray()) return false;
    for (const rapidjson::Value& skin : document["skins"].GetArray())
        if (skin.IsObject() && !skin.HasMember("inverseBindMatrices")) return true;
    return false;
}
