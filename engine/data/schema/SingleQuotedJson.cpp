#include "data/schema/SingleQuotedJson.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

std::string SingleQuotedToJson(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    char quote = 0; // the quote of the string being copied, 0 outside
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!quote) {
            if (c == '\'' || c == '"') {
                quote = c;
                out += '"';
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            if (next == '\'')
                out += '\''; // not a JSON escape; the plain character means the same
            else
                (out += '\\') += next;
        } else if (c == quote) {
            quote = 0;
            out += '"';
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out += c;
        }
    }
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

bool PrefixStringMember(const std::string& settings, const char* member, const char* prefix,
                        std::string& result) {
    rapidjson::Document document;
    document.Parse(SingleQuotedToJson(settings).c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember(member)) return false;
    rapidjson::Value& value = document[member];
    if (!value.IsString()) return false;
    std::string text(value.GetString(), value.GetStringLength());
    if (text.rfind(prefix, 0) != 0) {
        text = prefix + text;
        value.SetString(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), document.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    result = JsonToSingleQuoted(std::string(buffer.GetString(), buffer.GetSize()));
    return true;
}
