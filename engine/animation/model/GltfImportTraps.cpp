#include "animation/model/GltfImportTraps.h"

#include "platform/RapidJson.h"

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

// Follows the document as it is read, without building it: a skin is an
// object directly in the list under the top level's "skins". No tree is
// made, so however deep the nesting, nothing recurses.
class SkinScan : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SkinScan> {
public:
    bool lacking = false;

    bool Default() {
        m_skinsNext = false;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        if (m_depth == 1) m_skinsNext = key == "skins";
        if (m_inSkins && m_depth == 3 && key == "inverseBindMatrices") m_skinHasMatrices = true;
        return true;
    }
    bool StartArray() {
        if (m_depth == 1 && m_skinsNext) m_inSkins = true;
        return Open();
    }
    bool EndArray(rapidjson::SizeType) {
        if (--m_depth == 1) m_inSkins = false;
        return true;
    }
    bool StartObject() {
        if (m_inSkins && m_depth == 2) m_skinHasMatrices = false;
        return Open();
    }
    bool EndObject(rapidjson::SizeType) {
        if (m_inSkins && m_depth == 3 && !m_skinHasMatrices) lacking = true;
        --m_depth;
        return true;
    }

private:
    size_t m_depth = 0;
    bool m_skinsNext = false; // the value being read belongs to the top level's "skins"
    bool m_inSkins = false;
    bool m_skinHasMatrices = false;

    bool Open() {
        m_skinsNext = false;
        ++m_depth;
        return true;
    }
};

// Follows the document as it is read: a channel is an object directly in the
// list under "channels" of an object directly in the top level's
// "animations". As the reader does, a channel's first "target" must be an
// object whose first "node" is an unsigned integer.
class ChannelScan : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ChannelScan> {
public:
    bool lacking = false;

    bool Default() {
        m_next = kOther;
        return true;
    }
    bool Uint(unsigned) {
        if (m_next == kNode) m_channelHasNode = true;
        return Default();
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        m_next = kOther;
        if (m_depth == 1 && key == "animations") m_next = kAnimations;
        if (m_in >= kAnimations && m_depth == 3 && key == "channels") m_next = kChannels;
        if (m_in >= kChannel && m_depth == 5 && key == "target" && !m_targetSeen) {
            m_targetSeen = true;
            m_next = kTarget;
        }
        if (m_in == kTarget && m_depth == 6 && key == "node" && !m_nodeSeen) {
            m_nodeSeen = true;
            m_next = kNode;
        }
        return true;
    }
    bool StartArray() {
        if (m_next == kAnimations || m_next == kChannels) m_in = m_next;
        return Open();
    }
    bool EndArray(rapidjson::SizeType) {
        --m_depth;
        if (m_depth == 3 && m_in == kChannels) m_in = kAnimations;
        if (m_depth == 1) m_in = kOther;
        return true;
    }
    bool StartObject() {
        if (m_in == kChannels && m_depth == 4) {
            m_in = kChannel;
            m_targetSeen = m_nodeSeen = m_channelHasNode = false;
        }
        if (m_next == kTarget) m_in = kTarget;
        return Open();
    }
    bool EndObject(rapidjson::SizeType) {
        --m_depth;
        if (m_depth == 5 && m_in == kTarget) m_in = kChannel;
        if (m_depth == 4 && m_in == kChannel) {
            lacking = lacking || !m_channelHasNode;
            m_in = kChannels;
        }
        return true;
    }

private:
    // Where the scan is (m_in) and what the value being read is (m_next).
    enum Place { kOther, kAnimations, kChannels, kChannel, kTarget, kNode };
    size_t m_depth = 0;
    Place m_in = kOther;
    Place m_next = kOther;
    bool m_targetSeen = false;
    bool m_nodeSeen = false;
    bool m_channelHasNode = false;

    bool Open() {
        m_next = kOther;
        ++m_depth;
        return true;
    }
};

// Reads the importer's JSON of the file through the scan; false when it does
// not parse.
template <typename Scan> bool ScanGltf(const uint8_t* data, size_t size, Scan& scan) {
    std::string_view json = GltfJson(data, size);
    if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
    // Iterative, so that deep nesting cannot run the stack out; and lenient
    // beyond the importer's own reading, so that nothing it reads is missed.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag |
                                rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag |
                                rapidjson::kParseNanAndInfFlag;
    rapidjson::MemoryStream stream(json.data(), json.size());
    rapidjson::Reader reader;
    return !reader.Parse<kFlags>(stream, scan).IsError();
}

} // namespace

bool GltfSkinLacksBindMatrices(const uint8_t* data, size_t size) {
    SkinScan scan;
    return ScanGltf(data, size, scan) && scan.lacking;
}

bool GltfChannelLacksTargetNode(const uint8_t* data, size_t size) {
    ChannelScan scan;
    return ScanGltf(data, size, scan) && scan.lacking;
}
