/*
 * Turns build settings into the bytes of a version resource in three steps: FillVersionStrings
 * puts the texts into a map, BuildVersionInfo makes nodes of them in the map's order and derives
 * the fixed numbers, and SerializeVersionInfo writes the tree. Node lengths stay 0 until
 * serialization, where each node is built in its own string and its length patched in once its
 * content is complete.
 */
#include "build/exporters/VersionInfo.h"

#include "build/exporters/ByteFields.h"
#include "platform/Clock.h"

#include <cstdio>

namespace {

// Gives UTF-16 whatever the width of wchar_t. A code above 0xFFFF becomes a surrogate pair:
// 0x1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00. The text ends at its first zero
// character.
std::vector<uint16_t> Utf16Units(const std::string& utf8) {
    const wxString wide = wxString::FromUtf8(utf8.data(), utf8.size());
    std::vector<uint16_t> units;
    for (const wchar_t* c = wide.wc_str(); *c != 0; ++c) {
        const uint32_t code = uint32_t(*c);
        if (code >= 0x10000) {
            units.push_back(uint16_t(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(uint16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(uint16_t(code));
        }
    }
    return units;
}

void AppendUnits(std::string& bytes, const std::string& utf8) {
    for (uint16_t unit : Utf16Units(utf8)) AppendU16(bytes, unit);
    AppendU16(bytes, 0);
}

// An optional "-", then every character adds its code minus 48, unchecked.
uint32_t ParseDecimal(const std::string& text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    uint32_t value = 0;
    for (; i < text.size(); ++i) value = value * 10 + uint32_t(int32_t(static_cast<unsigned char>(text[i])) - 48);
    return negative ? 0u - value : value;
}

// Empty parts are kept, and ParseDecimal reads them as 0: "1..2" gives "1", "" and "2". There is
// at least one part, even for an empty text.
std::vector<std::string> SplitAtDots(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// The length is the first field of a node, so the string passed must begin with that node's own
// header.
void SetLength(std::string& node, size_t length) {
    PutU16(node, 0, uint16_t(length));
}

} // namespace

std::pair<uint32_t, uint32_t> ParseVersionHalves(const std::string& text) {
    std::vector<std::string> parts = SplitAtDots(text);
    while (parts.size() < 4) parts.push_back("0");
    // Each part keeps its low 16 bits and parts after the fourth are ignored: "1.2.3.4.5" gives
    // 0x00010002 and 0x00030004.
    uint32_t p[4];
    for (int i = 0; i < 4; ++i) p[i] = ParseDecimal(parts[size_t(i)]);
    return {p[0] << 16 | (p[1] & 0xFFFF), p[2] << 16 | (p[3] & 0xFFFF)};
}

void FillVersionStrings(StringHashMap& map, const BuildSettingsList& settings) {
    const std::string version = GetBuildSetting(settings, "windows/versionCode");
    const std::string company = GetBuildSetting(settings, "company");
    const std::string game = GetBuildSetting(settings, "gamename");
    char copyright[48];
    std::snprintf(copyright, sizeof copyright, "Copyright (c) %d", GetLocalTimeNow().tm_year + 1900);
    const std::pair<const char*, std::string> strings[] = {
        {"FileVersion", version}, {"ProductVersion", version}, {"CompanyName", company},
        {"ProductName", game},    {"LegalCopyright", copyright},
    };
    // An empty setting adds no key, so the resource gets no string for it.
    for (const auto& [key, value] : strings)
        if (!value.empty()) map[key] = value;
}

VersionInfo BuildVersionInfo(const StringHashMap& map) {
    VersionInfo info;
    uint32_t file[2] = {0, 0}, product[2] = {0, 0};
    for (const auto& [key, value] : map.Entries()) {
        VersionString string;
        // The value length counts UTF-16 units with the closing zero, not bytes: "1.2" gives 4.
        string.header = {0, uint16_t(Utf16Units(value).size() + 1), 1, key};
        string.value = value;
        info.strings.push_back(string);
        const auto halves = ParseVersionHalves(value);
        if (key == "FileVersion") file[0] = halves.first, file[1] = halves.second;
        if (key == "ProductVersion") product[0] = halves.first, product[1] = halves.second;
    }
    // Thirteen 32-bit words make the 52 bytes that the root header declares as its value length;
    // the two must change together. A version missing from the map leaves its halves 0.
    info.fixed = {0xFEEF04BD, 0x00010000, file[0], file[1], product[0], product[1], 0, 0, 4, 1, 0, 0, 0};
    return info;
}

void WriteVersionNodeHeader(const VersionNode& node, std::string& bytes) {
    const size_t start = bytes.size();
    AppendU16(bytes, node.wLength);
    AppendU16(bytes, node.wValueLength);
    AppendU16(bytes, node.wType);
    AppendUnits(bytes, node.key);
    while ((bytes.size() - start) % 4 != 0) bytes += '\0';
}

std::string SerializeVersionInfo(const VersionInfo& info) {
    std::string root;
    WriteVersionNodeHeader(info.root, root);
    for (uint32_t value : info.fixed) AppendU32(root, value);

    std::string table;
    WriteVersionNodeHeader(info.stringTable, table);
    for (const VersionString& string : info.strings) {
        std::string node;
        WriteVersionNodeHeader(string.header, node);
        AppendUnits(node, string.value);
        // The length is set before the padding, which goes to the table and is not part of the
        // string's node. "FileVersion" with "1.20" takes 32 + 10 = 42 bytes.
        SetLength(node, node.size());
        table += node;
        PadToMultipleOf4(table);
    }
    SetLength(table, table.size());
    std::string stringFileInfo;
    WriteVersionNodeHeader(info.stringFileInfo, stringFileInfo);
    stringFileInfo += table;
    SetLength(stringFileInfo, stringFileInfo.size());
    root += stringFileInfo;
    PadToMultipleOf4(root);

    std::string var;
    WriteVersionNodeHeader(info.translation, var);
    // The value holds the same two halves as the string table's key 040904b0, low half first;
    // change one with the other.
    AppendU32(var, info.translationValue);
    SetLength(var, var.size());
    std::string varFileInfo;
    WriteVersionNodeHeader(info.varFileInfo, varFileInfo);
    varFileInfo += var;
    SetLength(varFileInfo, varFileInfo.size());
    root += varFileInfo;
    // The root's length covers both children, so it can only be set last.
    SetLength(root, root.size());
    return root;
}
