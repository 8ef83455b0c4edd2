#include "componenteditors/ComponentSettings.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

bool ReadComponentSettings(const std::string& stored, rapidjson::Document& document) {
    std::string text = stored;
    std::replace(text.begin(), text.end(), '\'', '"');
    document.Parse(text.c_str(), text.size());
    if (!document.HasParseError() && document.IsObject()) return true;
    document.SetObject();
    return false;
}

std::string WriteComponentSettings(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    std::string out;
    out.reserve(buffer.GetSize());
    for (const char* at = buffer.GetString(); *at != '\0'; ++at) {
        if (*at == '\'')
            out += "\\u0027";
        else
            out += *at == '"' ? '\'' : *at;
    }
    return out;
}
