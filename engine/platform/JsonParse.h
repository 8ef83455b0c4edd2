#pragma once

// The one parse of JSON that comes from outside the program's own code: a
// project's stored settings, a script's text, a service's reply. It runs on
// rapidjson's iterative parser, whose state lives on the heap, and refuses a
// value nested deeper than kJsonDepthLimit as a parse error (logged as "JSON
// nested too deeply"), so that the walks over a parsed document (the writer,
// copies, the readers of settings) may recurse.
//     rapidjson::Document document;
//     if (!ParseJson(document, text).Ok()) return false;

#include "platform/RapidJson.h"

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr unsigned kJsonDepthLimit = 512;

class TJsonParseResult {
public:
    TJsonParseResult() = default;
    TJsonParseResult(rapidjson::ParseResult result, bool tooDeep) : m_result(result), m_tooDeep(tooDeep) {}

    bool Ok() const { return !m_result.IsError(); }
    // Refused for its nesting, not for its syntax.
    bool TooDeep() const { return m_tooDeep; }
    // rapidjson's code (termination for one nested too deeply) and the byte
    // at which the parse stopped.
    rapidjson::ParseErrorCode Code() const { return m_result.Code(); }
    size_t Offset() const { return m_result.Offset(); }
    // Why the parse failed, in English; empty when it did not.
    std::string Message() const;

private:
    rapidjson::ParseResult m_result;
    bool m_tooDeep = false;
};

// Hands a parse's events on to the handler and stops the parse where an
// array or object would open more than kJsonDepthLimit levels deep.
template <typename Handler> class TJsonDepthLimit {
public:
    explicit TJsonDepthLimit(Handler& handler) : m_handler(handler) {}
    bool TooDeep() const { return m_tooDeep; }

    bool Null() { return m_handler.Null(); }
    bool Bool(bool b) { return m_handler.Bool(b); }
    bool Int(int i) { return m_handler.Int(i); }
    bool Uint(unsigned i) { return m_handler.Uint(i); }
    bool Int64(int64_t i) { return m_handler.Int64(i); }
    bool Uint64(uint64_t i) { return m_handler.Uint64(i); }
    bool Double(double d) { return m_handler.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return m_handler.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return m_handler.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return m_handler.Key(text, length, copy);
    }
    bool StartObject() { return Enter() && m_handler.StartObject(); }
    bool EndObject(rapidjson::SizeType count) {
        --m_depth;
        return m_handler.EndObject(count);
    }
    bool StartArray() { return Enter() && m_handler.StartArray(); }
    bool EndArray(rapidjson::SizeType count) {
        --m_depth;
        return m_handler.EndArray(count);
    }

private:
    bool Enter() {
        m_tooDeep = m_depth >= kJsonDepthLimit;
        if (!m_tooDeep) ++m_depth;
        return !m_tooDeep;
    }

    Handler& m_handler;
    unsigned m_depth = 0;
    bool m_tooDeep = false;
};

// Logs the refusal of a text nested too deeply.
void LogJsonTooDeep(size_t offset);

// The events of the stream's text, to a handler of rapidjson's kind (a
// document's included), with the parse flags given besides the iterative one.
template <unsigned Flags = rapidjson::kParseNoFlags, typename Stream, typename Handler>
TJsonParseResult ParseJsonEvents(Stream& stream, Handler& handler) {
    TJsonDepthLimit<Handler> limited(handler);
    rapidjson::Reader reader;
    const TJsonParseResult result(reader.Parse<Flags | rapidjson::kParseIterativeFlag>(stream, limited),
                                  limited.TooDeep());
    if (result.TooDeep()) LogJsonTooDeep(result.Offset());
    return result;
}

// The same for UTF-8 text.
template <unsigned Flags = rapidjson::kParseNoFlags, typename Handler>
TJsonParseResult ParseJsonEvents(std::string_view text, Handler& handler) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    return ParseJsonEvents<Flags>(stream, handler);
}

// The text as the document's value; on failure the document keeps the value
// it had.
TJsonParseResult ParseJson(rapidjson::Document& document, std::string_view text);
// The same parsed in place: the document's strings point into text (which
// ends with a null character), so it must not outlive it.
TJsonParseResult ParseJsonInPlace(rapidjson::Document& document, char* text);
