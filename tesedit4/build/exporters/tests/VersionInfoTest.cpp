#include "build/exporters/ByteFields.h"
#include "build/exporters/StringHashMap.h"
#include "build/exporters/VersionInfo.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> VersionKeys(const VersionInfo& info) {
    std::vector<std::string> keys;
    for (const VersionString& s : info.strings) keys.push_back(s.header.key);
    return keys;
}

TEST(StringHashMap, TheVersionKeysFallIntoTheirBuckets) {
    StringHashMap map;
    EXPECT_EQ(map.BucketOf("ProductVersion"), 44u);
    EXPECT_EQ(map.BucketOf("CompanyName"), 53u);
    EXPECT_EQ(map.BucketOf("ProductName"), 61u);
    EXPECT_EQ(map.BucketOf("FileVersion"), 111u);
    EXPECT_EQ(map.BucketOf("LegalCopyright"), 117u);
    EXPECT_EQ(map.BucketOf(""), 0u);
    map["a"] = "1";
    map["a"] += "2";
    EXPECT_EQ(map.Count(), 1u);
    EXPECT_EQ(map["a"], "12");
}

TEST(VersionInfo, VersionTextsGiveTheirHalves) {
    struct Case {
        const char* text;
        uint32_t high, low;
    };
    const Case cases[] = {
        {"1.2", 0x00010002, 0},
        {"1.2.3.4.5", 0x00010002, 0x00030004},
        {"1.x", 0x00010048, 0},
        {"", 0, 0},
        {"7", 0x00070000, 0},
    };
    for (const Case& c : cases) {
        const auto halves = ParseVersionHalves(c.text);
        EXPECT_EQ(halves.first, c.high) << c.text;
        EXPECT_EQ(halves.second, c.low) << c.text;
    }
}

TEST(VersionInfo, StringsFollowTheBucketOrderAndSetTheFixedVersions) {
    StringHashMap map;
    FillVersionStrings(map, {{"windows/versionCode", "1.2"}, {"company", "Acme"}, {"gamename", "Spiel ü"}});
    const VersionInfo info = BuildVersionInfo(map);
    EXPECT_EQ(VersionKeys(info), (std::vector<std::string>{"ProductVersion", "CompanyName", "ProductName",
                                                           "FileVersion", "LegalCopyright"}));
    EXPECT_EQ(info.fixed[2], 0x00010002u);
    EXPECT_EQ(info.fixed[3], 0u);
    EXPECT_EQ(info.fixed[4], 0x00010002u);
    EXPECT_EQ(info.strings[2].header.wValueLength, 8) << "characters, not bytes";
    EXPECT_EQ(info.strings[4].value, "Copyright (c) " + std::to_string(GetLocalTimeNow().tm_year + 1900));
}

TEST(VersionInfo, WithoutSettingsOnlyTheCopyrightIsWritten) {
    StringHashMap map;
    FillVersionStrings(map, {});
    const VersionInfo info = BuildVersionInfo(map);
    EXPECT_EQ(VersionKeys(info), std::vector<std::string>{"LegalCopyright"});
    EXPECT_EQ(info.fixed[2], 0u);
    EXPECT_EQ(info.fixed[4], 0u);
}

TEST(VersionInfo, TheSerialisedNodesHaveTheirLengths) {
    StringHashMap map;
    FillVersionStrings(map, {{"windows/versionCode", "1.2"}, {"gamename", "Game"}});
    const std::string bytes = SerializeVersionInfo(BuildVersionInfo(map));
    ASSERT_GE(bytes.size(), 92u + 68);
    EXPECT_EQ(bytes.size() % 4, 0u);
    EXPECT_EQ(ReadU16(bytes, 0), bytes.size());
    EXPECT_EQ(ReadU16(bytes, 2), 52);
    EXPECT_EQ(ReadU32(bytes, 40), 0xFEEF04BDu);
    // The string-file-info node follows the 92-byte root; its header is 36
    // bytes and the table's 24.
    const size_t stringFileInfo = 92;
    const size_t table = stringFileInfo + 36;
    EXPECT_EQ(ReadU16(bytes, table + 6), uint16_t('0'));
    const size_t varFileInfo = stringFileInfo + ReadU16(bytes, stringFileInfo);
    EXPECT_EQ(ReadU16(bytes, varFileInfo), 68);
    EXPECT_EQ(ReadU16(bytes, varFileInfo + 32), 36);
    EXPECT_EQ(ReadU32(bytes, varFileInfo + 64), 0x04B00409u);
    EXPECT_EQ(varFileInfo + 68, bytes.size());
}

} // namespace
