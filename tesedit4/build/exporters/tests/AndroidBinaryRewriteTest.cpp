#include "build/exporters/AndroidBinaryRewrite.h"
#include "build/exporters/ByteFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string Units(const std::string& utf8) {
    std::u16string out;
    const wxString wide = wxString::FromUtf8(utf8.data(), utf8.size());
    for (const wchar_t* c = wide.wc_str(); *c != 0; ++c) {
        const uint32_t code = uint32_t(*c);
        if (code >= 0x10000) {
            out += char16_t(0xD800 + ((code - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += char16_t(code);
        }
    }
    return out;
}

// A string pool chunk of the strings, UTF-16 or UTF-8, padded to 4 bytes.
std::string StringPoolChunk(const std::vector<std::string>& strings, bool utf8) {
    std::string data;
    std::string offsets;
    for (const std::string& s : strings) {
        AppendU32(offsets, uint32_t(data.size()));
        if (utf8) {
            data += char(Units(s).size());
            data += char(s.size());
            data += s;
            data += '\0';
        } else {
            AppendU16(data, uint16_t(Units(s).size()));
            for (char16_t u : Units(s)) AppendU16(data, u);
            AppendU16(data, 0);
        }
    }
    PadToMultipleOf4(data);
    std::string chunk;
    AppendU32(chunk, 0x001C0001);
    AppendU32(chunk, uint32_t(28 + offsets.size() + data.size()));
    AppendU32(chunk, uint32_t(strings.size()));
    AppendU32(chunk, 0);
    AppendU32(chunk, utf8 ? 0x100 : 0);
    AppendU32(chunk, uint32_t(28 + offsets.size()));
    AppendU32(chunk, 0);
    return chunk + offsets + data;
}

struct Attribute {
    uint32_t name, raw, data;
};

std::string StartElement(uint32_t name, const std::vector<Attribute>& attributes) {
    std::string chunk;
    AppendU16(chunk, 0x0102);
    AppendU16(chunk, 16);
    AppendU32(chunk, uint32_t(36 + 20 * attributes.size()));
    AppendU32(chunk, 1);
    AppendU32(chunk, 0xFFFFFFFF);
    AppendU32(chunk, 0xFFFFFFFF);
    AppendU32(chunk, name);
    AppendU16(chunk, 20);
    AppendU16(chunk, 20);
    AppendU16(chunk, uint16_t(attributes.size()));
    AppendU16(chunk, 0);
    AppendU16(chunk, 0);
    AppendU16(chunk, 0);
    for (const Attribute& a : attributes) {
        AppendU32(chunk, 0xFFFFFFFF);
        AppendU32(chunk, a.name);
        AppendU32(chunk, a.raw);
        AppendU16(chunk, 8);
        chunk += '\0';
        chunk += char(a.raw == 0xFFFFFFFF ? 0x10 : 0x03);
        AppendU32(chunk, a.data);
    }
    return chunk;
}

enum : uint32_t { kManifest, kPackage, kVersionCode, kVersionName, kActivity, kOrientation, kPackageValue, kVersionValue };
constexpr uint32_t kNone = 0xFFFFFFFF;

std::string Manifest(bool utf8) {
    const std::string pool = StringPoolChunk({"manifest", "package", "versionCode", "versionName", "activity",
                                              "screenOrientation", "com.tessarline.player", "1.0"},
                                             utf8);
    std::string map;
    AppendU16(map, 0x0180);
    AppendU16(map, 8);
    AppendU32(map, 16);
    AppendU32(map, 0x0101021b);
    AppendU32(map, 0x0101021c);
    const std::string body = map +
                             StartElement(kManifest, {{kPackage, kPackageValue, kPackageValue},
                                                      {kVersionCode, kNone, 1},
                                                      {kVersionName, kVersionValue, kVersionValue}}) +
                             StartElement(kActivity, {{kOrientation, kNone, 4}});
    std::string file;
    AppendU16(file, 3);
    AppendU16(file, 8);
    AppendU32(file, uint32_t(8 + pool.size() + body.size()));
    return file + pool + body;
}

// The strings of a UTF-16 pool as UTF-8, each from its offset.
std::vector<std::string> PoolTexts(const std::string& bytes, size_t pool) {
    std::vector<std::string> texts;
    const uint32_t count = ReadU32(bytes, pool + 8);
    const size_t data = pool + ReadU32(bytes, pool + 20);
    for (uint32_t i = 0; i < count; ++i) {
        size_t at = data + ReadU32(bytes, pool + 28 + 4 * i);
        const size_t length = ReadU16(bytes, at);
        std::wstring wide;
        for (size_t k = 0; k < length; ++k) {
            const uint16_t unit = ReadU16(bytes, at + 2 + 2 * k);
            if (unit >= 0xD800 && unit < 0xDC00) {
                const uint16_t low = ReadU16(bytes, at + 4 + 2 * k);
                wide += wchar_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++k;
            } else {
                wide += wchar_t(unit);
            }
        }
        texts.push_back(wxString(wide.c_str()).ToUtf8());
    }
    return texts;
}

const BuildSettingsList kAndroidSettings = {{"android/package", "com.acme.game"},
                                            {"android/versionCode", "12"},
                                            {"android/versionName", "2.10.3"},
                                            {"android/orientation", "true"}};

TEST(ManifestRewrite, PackageVersionAndOrientationAreSet) {
    for (bool utf8 : {false, true}) {
        const std::string in = Manifest(utf8);
        const std::string out = RewriteBinaryManifest(in, kAndroidSettings);
        ASSERT_NE(out, in);
        EXPECT_EQ(ReadU32(out, 4), out.size());
        EXPECT_EQ(out.size() % 4, 0u);
        EXPECT_EQ(ReadU32(out, 8 + 16) & 0x100, 0u) << "UTF-16 now";
        const std::vector<std::string> texts = PoolTexts(out, 8);
        EXPECT_EQ(texts[kPackageValue], "com.acme.game") << utf8;
        EXPECT_EQ(texts[kVersionValue], "2.10.3");
        EXPECT_EQ(texts[kActivity], "activity");
        const size_t elements = 8 + ReadU32(out, 12) + 16;
        EXPECT_EQ(ReadU32(out, elements + 36 + 20 + 16), 12u) << "versionCode 1 becomes 12";
        const size_t activity = elements + ReadU32(out, elements + 4);
        EXPECT_EQ(ReadU32(out, activity + 36 + 16), 1u) << "portrait";
    }
}

TEST(ManifestRewrite, OrientationStaysWhenNotAsked) {
    BuildSettingsList settings = kAndroidSettings;
    settings[3].second = "false";
    const std::string out = RewriteBinaryManifest(Manifest(false), settings);
    const size_t elements = 8 + ReadU32(out, 12) + 16;
    const size_t activity = elements + ReadU32(out, elements + 4);
    EXPECT_EQ(ReadU32(out, activity + 36 + 16), 4u);
}

std::string ResourceTable(const std::vector<std::string>& strings, bool utf8, const std::string& after) {
    const std::string pool = StringPoolChunk(strings, utf8);
    std::string table;
    AppendU16(table, 2);
    AppendU16(table, 12);
    AppendU32(table, uint32_t(12 + pool.size() + after.size()));
    AppendU32(table, 1);
    return table + pool + after;
}

TEST(ResourceTableRewrite, ThePlayersNameBecomesTheGamesInEveryEncoding) {
    const std::string package = std::string("\x00\x02\x20\x01", 4) + std::string(60, 'p');
    for (bool utf8 : {false, true}) {
        const std::string in =
            ResourceTable({"res/a.png", "Tessarline Player by us", "Tessarline", "x\xf0\x9f\x98\x80y"}, utf8, package);
        const std::string out = RewriteResourceTable(in, {{"gamename", "Spiel \xc3\xbc"}});
        EXPECT_EQ(ReadU32(out, 4), out.size());
        EXPECT_EQ(ReadU32(out, 28) & 0x100, 0u);
        EXPECT_EQ(12 + ReadU32(out, 16), out.size() - package.size());
        EXPECT_EQ(out.substr(out.size() - package.size()), package) << "later chunks are byte-identical";
        EXPECT_EQ(PoolTexts(out, 12), (std::vector<std::string>{"res/a.png", "Spiel \xc3\xbc", "Tessarline",
                                                                 "x\xf0\x9f\x98\x80y"}))
            << utf8;
    }
}

TEST(ResourceTableRewrite, AnEmptyNameEmptiesTheString) {
    const std::string out = RewriteResourceTable(ResourceTable({"Tessarline Player"}, false, ""), {});
    EXPECT_EQ(PoolTexts(out, 12), std::vector<std::string>{""});
}

TEST(ResourceTableRewrite, LongStringsUseTheLongLengthForm) {
    const std::string name(40000, 'n');
    const std::string out = RewriteResourceTable(ResourceTable({"Tessarline Player", "after"}, false, ""),
                                                 {{"gamename", name}});
    const size_t data = 12 + ReadU32(out, 12 + 20);
    EXPECT_EQ(ReadU16(out, data), 0x8000);
    EXPECT_EQ(ReadU16(out, data + 2), 40000);
    EXPECT_EQ(ReadU32(out, 12 + 28 + 4), 4 + 2 * 40000 + 2u) << "the next string's offset counts both fields";
}

TEST(BinaryRewrites, EntriesOfAnotherLayoutComeBackUnchanged) {
    std::vector<std::string> inputs = {"", "short", std::string(64, '\0')};
    std::string styled = Manifest(false);
    PutU32(styled, 8 + 12, 1);
    inputs.push_back(styled);
    std::string past = Manifest(false);
    PutU32(past, 8 + 4, 0x7FFFFFF0);
    inputs.push_back(past);
    std::string wrongOffset = Manifest(false);
    PutU32(wrongOffset, 8 + 28, 0x10000);
    inputs.push_back(wrongOffset);
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(RewriteBinaryManifest(inputs[i], kAndroidSettings), inputs[i]) << i;
        EXPECT_EQ(RewriteResourceTable(inputs[i], kAndroidSettings), inputs[i]) << i;
    }
}

} // namespace
