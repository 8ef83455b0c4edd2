#pragma once

// The stored form of a component's settings: a JSON object written with
// single quotes where JSON has double quotes. A single quote inside a text
// is written as the JSON escape of the apostrophe, which the player reads
// as well, so that it survives the swap; every other text keeps its form.

#include "platform/RapidJson.h"

#include <string>
#include <string_view>

// The stored text swapped back and parsed into document; false (document an
// empty object) when it is no JSON object.
bool ReadComponentSettings(const std::string& stored, rapidjson::Document& document);
// The same parsed in text, which the document's strings point into: for a
// document that does not outlive text.
bool ReadComponentSettingsInPlace(std::string_view stored, std::string& text, rapidjson::Document& document);
// The compact JSON text of the value with the quotes swapped.
std::string WriteComponentSettings(const rapidjson::Value& value);
