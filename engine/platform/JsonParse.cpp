/*
 * Parses text into a rapidjson document through the depth-limited event parser and words its
 * failures. Both entry points share one helper and differ only in the stream they read: a bounded
 * view, or a buffer the parse itself rewrites.
 */
#include "platform/JsonParse.h"

#include "platform/Log.h"

std::string TJsonParseResult::Message() const {
    if (Ok()) return std::string();
    const std::string at = " at byte " + std::to_string(Offset());
    // Tested before the code: a depth refusal carries rapidjson's termination code, whose text
    // would not mention nesting.
    if (m_tooDeep)
        return "JSON nested too deeply (more than " + std::to_string(kJsonDepthLimit) + " levels)" + at;
    return rapidjson::GetParseError_En(m_result.Code()) + at;
}

void LogJsonTooDeep(size_t offset) {
    if (GetLogLevel() >= 0)
        Log(0, L"JSON nested too deeply (more than %d levels) at byte %d: the text is not read",
            static_cast<int>(kJsonDepthLimit), static_cast<int>(offset));
}

namespace {

// The document takes the events; Populate moves the value built into it
// only when the generator succeeded.
template <typename Parse> TJsonParseResult Populated(rapidjson::Document& document, Parse parse) {
    TJsonParseResult result;
    // Populate sees only the returned bool, so the full result leaves through the captured
    // reference.
    auto generator = [&](rapidjson::Document& events) {
        result = parse(events);
        return result.Ok();
    };
    document.Populate(generator);
    return result;
}

} // namespace

TJsonParseResult ParseJson(rapidjson::Document& document, std::string_view text) {
    return Populated(document, [text](rapidjson::Document& events) { return ParseJsonEvents(text, events); });
}

TJsonParseResult ParseJsonInPlace(rapidjson::Document& document, char* text) {
    return Populated(document, [text](rapidjson::Document& events) {
        rapidjson::InsituStringStream stream(text);
        return ParseJsonEvents<rapidjson::kParseInsituFlag>(stream, events);
    });
}
