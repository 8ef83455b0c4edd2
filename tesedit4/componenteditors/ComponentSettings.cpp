/*
 * Converts settings between the stored single-quoted text and rapidjson values, and leaves an
 * empty object behind whenever reading fails.
 */
#include "componenteditors/ComponentSettings.h"

#include "data/schema/SingleQuotedJson.h"
#include "platform/JsonParse.h"

bool ReadComponentSettings(const std::string& stored, rapidjson::Document& document) {
    const std::string text = SingleQuotedToJson(stored);
    // An array or a bare number parses but is refused too.
    if (ParseJson(document, text).Ok() && document.IsObject()) return true;
    document.SetObject();
    return false;
}

bool ReadComponentSettingsInPlace(std::string_view stored, std::string& text, rapidjson::Document& document) {
    text = SingleQuotedToJson(stored);
    // Parsing writes into text itself, so text must stay unchanged and alive while the document's
    // strings are used.
    if (ParseJsonInPlace(document, text.data()).Ok() && document.IsObject()) return true;
    document.SetObject();
    return false;
}

std::string WriteComponentSettings(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return JsonToSingleQuoted(std::string(buffer.GetString(), buffer.GetSize()));
}
