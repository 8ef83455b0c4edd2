/*
 * Holds the shared setting tables and works on a build's settings as a list of text pairs. Lookups
 * go through FindPair, a scan that stops at the first match, and SetBuildSetting changes that same
 * first pair, so a later duplicate stays hidden. SerializeBuildSettings and ParseBuildSettings are
 * counterparts: both treat a pair as two length-prefixed fields, the key and then the value.
 */
#include "build/BuildSettings.h"

#include <cstdlib>

namespace {

// The end row alone, so a loop that runs up to the null key does nothing.
const BuildSettingDef kNoSettings[] = {{nullptr, 0, nullptr, nullptr}};

const BuildSettingDef kCommonSettings[] = {
    {"general/webp", 2, "Convert WebP", "false"},
    {"general/dontConvertJpeg", 2, "Don't convert Jpg to Webp", "false"},
    {"general/scale", 2, "Change resolution", "false"},
    {"general/scaleX", 1, "Width", "1280"},
    {"general/scaleY", 1, "Height", "720"},
    {nullptr, 0, nullptr, nullptr},
};

const std::pair<std::string, std::string>* FindPair(const BuildSettingsList& list, const std::string& key) {
    for (const auto& pair : list)
        if (pair.first == key) return &pair;
    return nullptr;
}

void AppendField(std::string& out, const std::string& text) {
    // The length lets a text contain ';' itself. The pair general/scale and true is stored as
    // 13;general/scale;4;true; with both lengths in bytes.
    out += std::to_string(text.size());
    out += ';';
    out += text;
    out += ';';
}

// One "%d;%s;" field from at; false (and nothing read) when the length is
// not a run of digits followed by ';' or the text is shorter than it says.
bool ReadLengthPrefixedField(const std::string& text, size_t& at, std::string& field) {
    size_t digitsEnd = at;
    while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
        ++digitsEnd;
    // At most nine digits are taken, so the length fits in size_t and start + length below cannot
    // wrap.
    if (digitsEnd == at || digitsEnd >= text.size() || text[digitsEnd] != ';' || digitsEnd - at > 9)
        return false;
    const size_t length = std::strtoul(text.substr(at, digitsEnd - at).c_str(), nullptr, 10);
    const size_t start = digitsEnd + 1;
    // The closing ';' must be inside the text: "4;true" fails, because 2 + 4 is already its size
    // of 6.
    if (start + length >= text.size() || text[start + length] != ';') return false;
    field = text.substr(start, length);
    at = start + length + 1;
    return true;
}

} // namespace

const BuildSettingDef* EmptyBuildSettings() {
    return kNoSettings;
}

const BuildSettingDef* CommonBuildSettings() {
    return kCommonSettings;
}

std::string GetBuildSetting(const BuildSettingsList& list, const std::string& key) {
    const auto* pair = FindPair(list, key);
    // A missing key and an empty value both give an empty string; HasBuildSetting tells them
    // apart.
    return pair ? pair->second : std::string();
}

bool HasBuildSetting(const BuildSettingsList& list, const std::string& key) {
    return FindPair(list, key) != nullptr;
}

void SetBuildSetting(BuildSettingsList& list, const std::string& key, const std::string& value) {
    for (auto& pair : list)
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    list.emplace_back(key, value);
}

bool IsBuildSettingOn(const BuildSettingsList& list, const std::string& key) {
    return GetBuildSetting(list, key) == "true";
}

wxString SerializeBuildSettings(const BuildSettingsList& list) {
    std::string out;
    for (const auto& pair : list) {
        AppendField(out, pair.first);
        AppendField(out, pair.second);
    }
    return wxString::FromUtf8(out.data(), out.size());
}

// Pairs are added without looking for their key, so one already in the list still wins the lookup.
// A key whose value cannot be read is not added.
void ParseBuildSettings(BuildSettingsList& list, const std::string& text) {
    size_t at = 0;
    std::string key, value;
    while (at < text.size() && ReadLengthPrefixedField(text, at, key) &&
           ReadLengthPrefixedField(text, at, value))
        list.emplace_back(key, value);
}
