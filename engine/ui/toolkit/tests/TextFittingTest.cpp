// A row's or a field's text fitted to its room: whole when it fits, else a
// start cut between characters with an ellipsis, never wider than the room.

#include "text/TFreetypeFont.h"
#include "text/TextHooks.h"
#include "ui/toolkit/TextFitting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TextFittingTest : public ::testing::Test {
protected:
    TFreetypeFont font;

    void SetUp() override {
        ASSERT_TRUE(font.Load(wxString::FromStdString(GetSystemFontPath("")), 0xffffff, false, 0, false, 14, 0,
                              wxPoint(0, 0), 0));
    }
    float Width(const std::string& text) { return float(font.TextWidth(text)); }
};

TEST_F(TextFittingTest, AFittingTextStaysWholeALongerOneEndsInAnEllipsisWithinTheRoom) {
    const std::string line = "What a lovely day.";
    const float whole = Width(line);
    const struct {
        float room;
        std::string expected; // empty: a cut start, checked for its width
    } cases[] = {
        {whole + 10, line},
        {whole + 2, line},
        {0, kEllipsis},
        {Width(kEllipsis), kEllipsis},
        {whole / 2, ""},
        {whole - 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        const std::string fitted = ElidedText(font, line, c.room);
        if (!c.expected.empty()) {
            EXPECT_EQ(fitted, c.expected);
            continue;
        }
        ASSERT_GT(fitted.size(), std::string(kEllipsis).size());
        const std::string kept = fitted.substr(0, fitted.size() - std::string(kEllipsis).size());
        EXPECT_EQ(fitted.substr(kept.size()), kEllipsis);
        EXPECT_EQ(line.compare(0, kept.size(), kept), 0) << "the text's own start";
        EXPECT_NE(kept.back(), ' ') << "no gap before the ellipsis";
        EXPECT_LE(Width(fitted) + 2, c.room) << "the last glyph's reach stays inside";
    }
}

// A cut never splits a UTF-8 character: the kept start decodes whole.
TEST_F(TextFittingTest, ACutKeepsEveryCharacterWhole) {
    const std::string line = "\xc3\x84pfel \xc3\xbc" "ber \xc3\x9f\xc3\xa4tze und \xc3\xb6l";
    for (float room = Width(kEllipsis) + 1; room < Width(line); room += 3) {
        const size_t kept = ElidedLength(font, line, room);
        ASSERT_LE(kept, line.size());
        if (kept < line.size()) EXPECT_NE(uint8_t(line[kept]) & 0xC0, 0x80) << "room " << room;
    }
}

} // namespace
