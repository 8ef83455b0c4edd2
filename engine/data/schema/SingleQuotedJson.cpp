#include "data/schema/SingleQuotedJson.h"

#include "platform/RapidJson.h"

#include <string_view>

std::string SingleQuotedToJson(std::string_view text) {
    // No character becomes more than two, so the result is written straight
    // into room made once: a component list reads thousands of these texts.
    std::string out(text.size() * 2, '\0');
    char* o = out.data();
    const char* p = text.data();
    const char* const end = p + text.size();
    char quote = 0; // the quote of the string being copied, 0 outside
    while (p < end) {
        const char c = *p++;
        if (quote == 0) {
            if (c == '\'' || c == '"') {
                quote = c;
                *o++ = '"';
            } else {
                *o++ = c;
            }
        } else if (c == '\\' && p < end) {
            const char next = *p++;
            *o++ = '\\';
            // The stored form swapped the quotes of an escaped double quote.
            *o++ = next == '\'' ? '"' : next;
        } else if (c == quote) {
            quote = 0;
            *o++ = '"';
        } else if (c == '"') {
            *o++ = '\\';
            *o++ = '"';
        } else {
            *o++ = c;
        }
    }
    out.resize(size_t(o - out.data()));
    return out;
}

std::string JsonToSingleQuoted(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (!inString) {
            if (c == '"') {
                inString = true;
                out += '\'';
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\\' && i + 1 < json.size()) {
            char next = json[++i];
            if (next == '"')
                out += "\\u0022";
            else
                (out += '\\') += next;
        } else if (c == '"') {
            inString = false;
            out += '\'';
        } else if (c == '\'') {
            out += "\\u0027";
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

using TJsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Copies a document to the writer while it is read. Numbers keep the digits
// they were written with, so a rewrite changes no value; the first member of
// the given name of the outermost object, when it is a string, gets the
// prefix. Reading without recursion keeps deeply nested texts off the stack.
class TPrefixingCopy : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TPrefixingCopy> {
public:
    TPrefixingCopy(TJsonWriter& writer, std::string_view member, std::string_view prefix)
        : m_writer(writer), m_member(member), m_prefix(prefix) {}

    bool FoundString() const { return m_found; }

    bool Null() {
        IsTarget(false);
        return m_writer.Null();
    }
    bool Bool(bool value) {
        IsTarget(false);
        return m_writer.Bool(value);
    }
    // Numbers are read as their text; the typed number callbacks of the base
    // end in Default and are never reached. Refusing there keeps it so.
    bool Default() { return false; }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        IsTarget(false);
        return m_writer.RawValue(text, length, rapidjson::kNumberType);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!IsTarget(true)) return m_writer.String(text, length);
        std::string value(text, length);
        if (!value.starts_with(m_prefix)) value.insert(0, m_prefix);
        return m_writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (m_depth == 1 && !m_memberSeen && std::string_view(text, length) == m_member)
            m_memberSeen = m_awaitingMember = true;
        return m_writer.Key(text, length);
    }
    bool StartObject() {
        IsTarget(false);
        ++m_depth;
        return m_writer.StartObject();
    }
    bool EndObject(rapidjson::SizeType count) {
        --m_depth;
        return m_writer.EndObject(count);
    }
    bool StartArray() {
        IsTarget(false);
        ++m_depth;
        return m_writer.StartArray();
    }
    bool EndArray(rapidjson::SizeType count) {
        --m_depth;
        return m_writer.EndArray(count);
    }

private:
    // Called as each value starts: true when it is the member's string.
    bool IsTarget(bool isString) {
        bool target = m_awaitingMember && isString;
        m_awaitingMember = false;
        m_found = m_found || target;
        return target;
    }

    TJsonWriter& m_writer;
    std::string_view m_member, m_prefix;
    int m_depth = 0; // 1 inside the outermost object or array
    bool m_memberSeen = false, m_awaitingMember = false, m_found = false;
};

} // namespace

bool PrefixStringMember(const std::string& settings, const char* member, const char* prefix,
                        std::string& result) {
    std::string json = SingleQuotedToJson(settings);
    rapidjson::StringStream input(json.c_str());
    rapidjson::StringBuffer buffer;
    TJsonWriter writer(buffer);
    TPrefixingCopy copy(writer, member, prefix);
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<kFlags>(input, copy).IsError() || !copy.FoundString()) return false;
    result = JsonToSingleQuoted(std::string(buffer.GetString(), buffer.GetSize()));
    return true;
}
