#include "files/KbinTree.h"
#include "files/FormatLog.h"
#include "files/TMemoryBuffer.h"
#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> BufferBytes() {
    TMemoryBuffer& b = KbinBuffer();
    return std::vector<uint8_t>(b.GetData(), b.GetData() + b.GetSize());
}

void LoadBuffer(const std::vector<uint8_t>& bytes) {
    KbinBuffer().Prepare(bytes.size() + 1);
    KbinBuffer().Append(bytes.data(), bytes.size());
    KbinPosition = 0;
}

// Collects the log lines of one test.
struct TreeLogCapture {
    std::vector<std::string> lines;
    TreeLogCapture() {
        SetFormatLogSink([this](int, const wxString& line) { lines.push_back(line.ToUtf8()); });
    }
    ~TreeLogCapture() { SetFormatLogSink(nullptr); }
    bool Has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TKbinNode ValuesTableEntry() {
    TKbinNode table(326);
    TKbinNode& tmpl = table.Add(327);
    for (uint16_t tag : {12, 13, 14, 55, 328, 632})
        tmpl.Add(tag);
    return table;
}

TEST(KbinTree, TableEntryOfTheValuesExampleIsWrittenByteForByte) {
    KbinBuffer().Prepare(64);
    KbinPosition = 0;
    TKbinNode table = ValuesTableEntry();
    WriteKbinNode(table, false);
    std::vector<uint8_t> expected = {0x46, 0x01, 0x01, 0x00, 0x47, 0x01, 0x06, 0x00, 0x0C, 0x00, 0x00,
                                     0x00, 0x0D, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x37, 0x00,
                                     0x00, 0x00, 0x48, 0x01, 0x00, 0x00, 0x78, 0x02, 0x00, 0x00};
    EXPECT_EQ(BufferBytes(), expected);
    EXPECT_EQ(KbinPosition, expected.size());
}

TEST(KbinTree, PlainAndMaskedTreesReadBackUnchanged) {
    for (bool masked : {false, true}) {
        KbinBuffer().Prepare(64);
        KbinPosition = 0;
        TKbinNode written = ValuesTableEntry();
        WriteKbinNode(written, masked);
        KbinPosition = 0;
        TKbinNode read;
        ASSERT_TRUE(ReadKbinNode(read, masked)) << masked;
        EXPECT_EQ(read.tag, 326);
        ASSERT_EQ(read.children.size(), 1u);
        EXPECT_EQ(read.children[0].tag, 327);
        ASSERT_EQ(read.children[0].children.size(), 6u);
        EXPECT_EQ(read.children[0].children[5].tag, 632);
        EXPECT_EQ(KbinPosition, KbinBuffer().GetSize());
    }
}

TEST(KbinTree, MaskedTreeDoesNotShowItsTagsInTheClear) {
    KbinBuffer().Prepare(64);
    KbinPosition = 0;
    TKbinNode node(326);
    WriteKbinNode(node, true);
    std::vector<uint8_t> bytes = BufferBytes();
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_NE(bytes[0] | (bytes[1] << 8), 326);
}

struct RangeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    const char* message;
};

TEST(KbinTree, TagAndCountLimits) {
    std::vector<uint8_t> nineHundredNinetyNine = {0x64, 0x00, 0xE7, 0x03};
    for (int i = 0; i < 999; ++i)
        nineHundredNinetyNine.insert(nineHundredNinetyNine.end(), {0x0D, 0, 0, 0});
    const RangeCase cases[] = {
        {"tag 960 accepted", {0xC0, 0x03, 0x00, 0x00}, true, nullptr},
        {"tag 961 refused", {0xC1, 0x03, 0x00, 0x00}, false, "tag id 961 is out of range"},
        {"tag FFFF shown signed", {0xFF, 0xFF, 0x00, 0x00}, false, "tag id -1 is out of range"},
        {"999 children accepted", nineHundredNinetyNine, true, nullptr},
        {"1000 children refused", {0x64, 0x00, 0xE8, 0x03}, false, "subtags count 1000 is out of range"},
        {"count with top bit shown signed",
         {0x64, 0x00, 0x00, 0x80},
         false,
         "subtags count -32768 is out of range"},
    };
    for (const RangeCase& c : cases) {
        TreeLogCapture log;
        LoadBuffer(c.bytes);
        TKbinNode node;
        EXPECT_EQ(ReadKbinNode(node, false), c.ok) << c.name;
        if (c.message) EXPECT_TRUE(log.Has(c.message)) << c.name;
    }
}

TEST(KbinTree, DamagedTreesFailWithAMessage) {
    std::vector<uint8_t> deep;
    for (int i = 0; i < 200; ++i)
        deep.insert(deep.end(), {0x64, 0x00, 0x01, 0x00});
    deep.insert(deep.end(), {0x64, 0x00, 0x00, 0x00});
    const RangeCase cases[] = {
        {"empty data", {}, false, "tag tree ends early"},
        {"cut inside the count", {0x64, 0x00, 0x01}, false, "tag tree ends early"},
        {"more children than bytes", {0x64, 0x00, 0x05, 0x00, 0x0D, 0x00, 0x00, 0x00}, false, "damaged"},
        {"nested far deeper than any written tree", deep, false, "damaged"},
    };
    for (const RangeCase& c : cases) {
        TreeLogCapture log;
        LoadBuffer(c.bytes);
        TKbinNode node;
        EXPECT_FALSE(ReadKbinNode(node, false)) << c.name;
        EXPECT_TRUE(log.Has(c.message)) << c.name;
        EXPECT_TRUE(node.children.empty()) << c.name;
    }
}

TEST(KbinTree, BoundedReadsNeverPassTheEnd) {
    LoadBuffer({1, 2, 3});
    uint32_t value = 0;
    EXPECT_FALSE(KbinReadU32(value));
    EXPECT_EQ(KbinPosition, 0u);
    uint16_t half = 0;
    EXPECT_TRUE(KbinReadU16(half));
    EXPECT_EQ(half, 0x0201);
    EXPECT_TRUE(KbinHas(1));
    EXPECT_FALSE(KbinHas(2));
}

} // namespace
