#pragma once

// The version-information resource of the rewritten Windows player: the
// build's version, company and game name as version strings and as the
// fixed file and product versions, in the published VS_VERSIONINFO layout.

#include "build/BuildSettings.h"
#include "build/exporters/StringHashMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct VersionNode {
    uint16_t wLength = 0;
    uint16_t wValueLength = 0;
    uint16_t wType = 0;
    std::string key;
};

struct VersionString {
    VersionNode header;
    std::string value;
};

struct VersionInfo {
    VersionNode root{0, 52, 0, "VS_VERSION_INFO"};
    std::array<uint32_t, 13> fixed{};
    VersionNode stringFileInfo{0, 0, 1, "StringFileInfo"};
    VersionNode stringTable{0, 0, 1, "040904b0"};
    std::vector<VersionString> strings;
    VersionNode varFileInfo{0, 0, 1, "VarFileInfo"};
    VersionNode translation{0, 4, 0, "Translation"};
    uint32_t translationValue = 0x04B00409;
};

void FillVersionStrings(StringHashMap& map, const BuildSettingsList& settings);
VersionInfo BuildVersionInfo(const StringHashMap& map);
std::string SerializeVersionInfo(const VersionInfo& info);
void WriteVersionNodeHeader(const VersionNode& node, std::string& bytes);
// A version text's two 32-bit halves: "1.2" gives 0x00010002 and 0.
std::pair<uint32_t, uint32_t> ParseVersionHalves(const std::string& text);
