/*
 * Splits composed data and picks the reader format by cheap text searches, parsing the JSON only
 * when those do not decide.
 */
#include "animation/skeleton/SkeletonFormat.h"

#include "platform/RapidJson.h"

namespace spine {

SkeletonTexts SplitComposedSkeleton(std::string_view bytes) {
    const size_t split = bytes.find('\x01');
    if (split == std::string_view::npos) return {bytes, std::nullopt};
    return {bytes.substr(0, split), bytes.substr(split + 1)};
}

std::optional<JsonFormat> DetectSkeletonFormat(std::string_view bytes) {
    const std::string_view text = SplitComposedSkeleton(bytes).skeleton;
    // Tested first, because a 3.8 text may hold the skeleton key as well.
    if (text.find("\"3.8") != std::string_view::npos) return JsonFormat::V38;
    const size_t key = text.find("\"skeleton\"");
    if (key != std::string_view::npos && key < 20) return JsonFormat::V41;
    rapidjson::Document document;
    // Without the stop-when-done flag, trailing text after the object counts as a parse error.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!document.HasParseError() && document.IsObject() && document.HasMember("skeleton")) return JsonFormat::V41;
    return std::nullopt;
}

} // namespace spine
