// The multi-resolution text queue: what a draw records, what the flush draws
// with the scaled fonts, and how long a scaled font is kept.

#include "TestTextHost.h"
#include "TextTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "text/FXTag.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"
#include "text/TFreetypeFont.h"
#include "text/TextHooks.h"
#include "text/TextQueue.h"
#include "text/TextRun.h"

using namespace texttest;

namespace {

// Draws through the fonts of a font manager with multi-resolution on, which puts records into a
// global queue, and then flushes that queue to see what reaches the recording graphics. The window
// is twice as wide as the game, so the flush draws with fonts of double size that it keeps in a
// cache by key. Between draw and flush the tests change or destroy what the caller passed in, to
// show what a record holds by itself. Queue, font cache and switches outlive a test, so the
// fixture resets them.
class TextQueueFixture : public RecordingFixture {
protected:
    void SetUp() override {
        RecordingFixture::SetUp();
        TextSwitches() = TTextSwitches();
        TextSwitches().PlayerRuntimeFlag = true;
        TextSwitches().multiresolution = true;
        // This sets the scale for all tests here: 1280 / 640 = 2, so a font of size 20 is drawn by
        // a scaled font of size 40.
        host.viewport = TRect(0, 0, 1280, 960); // twice the game's 640
    }
    void TearDown() override {
        // Left in place, records and scaled fonts would reach the next test and spoil its counts.
        // The base class is torn down last, the reverse of SetUp.
        TextQueue().clear();
        ClearScaledFonts();
        TextSwitches() = TTextSwitches();
        RecordingFixture::TearDown();
    }

    // Builds a font object in the game data the way the font manager reads it. The size is in game
    // units, before any scaling.
    TTesObjRef Font(float size, bool border, float borderSize) {
        TTesObjRef font = root.CreateObject(eFonts, TTesObjRef(), -1, false);
        font.SetBool(xn::FontTrueTypeFont, true, kSetAlways);
        font.SetBool(xn::FontShadow, false, kSetAlways);
        font.SetBool(xn::FontBorder, false, kSetAlways);
        font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromCStr(kSans), kSetAlways);
        font.SetFloat(xn::FontSize, size, kSetAlways);
        font.SetBool(xn::FontBorder, border, kSetAlways);
        font.SetFloat(xn::FontBorderSize, borderSize, kSetAlways);
        font.SetInt(xn::FontColor, int32_t(0xffffffffu), kSetAlways);
        return font;
    }

    TTessarlineGame root;
    TestTextHost host;
};

} // namespace

TEST_F(TextQueueFixture, AScaledFontIsKeyedByPathSizeAndBorderAndDroppedAfterFiveHundredUnusedFlushes) {
    TFontManager fonts;
    fonts.LoadFonts({Font(20, true, 1.5f)});
    fonts.GetFonts()[0]->DrawText(nullptr, L"Hi", 0, wxPoint(10, 10), -1, 1.0f, false);
    EXPECT_TRUE(graphics.GetDraws().empty()) << "recorded, not drawn";
    ASSERT_EQ(TextQueue().size(), 1u);
    FlushTextQueue();
    EXPECT_TRUE(TextQueue().empty());
    EXPECT_FALSE(graphics.GetDraws().empty());
    // The size in the key is the scaled one, 20 * 2 = 40, while the border size stands as it was
    // set, 1.5. The y says that the font has a border.
    const std::string key = std::string(kSans) + "_40_y_1.5";
    ASSERT_TRUE(HasScaledFont(key));
    // With the flush that drew the text, this makes 499 flushes, and the font is still there. The
    // next one is the 500th and drops it.
    for (int i = 0; i < 498; ++i)
        FlushTextQueue();
    EXPECT_TRUE(HasScaledFont(key));
    FlushTextQueue();
    EXPECT_FALSE(HasScaledFont(key));
}

// Two font objects with equal path, size and border give the same key, so two records lead to one
// scaled font.
TEST_F(TextQueueFixture, FontsWithTheSameKeyShareOneScaledFont) {
    TFontManager fonts;
    fonts.LoadFonts({Font(20, false, 0), Font(20, false, 0)});
    fonts.GetFonts()[0]->DrawText(nullptr, L"a", 0, wxPoint(), -1, 1.0f, false);
    fonts.GetFonts()[1]->DrawText(nullptr, L"b", 0, wxPoint(), -1, 1.0f, false);
    FlushTextQueue();
    EXPECT_EQ(ScaledFontCount(), 1u);
}

TEST_F(TextQueueFixture, TheQueueKeepsItsOwnLinesAndTags) {
    TFontManager fonts;
    fonts.LoadFonts({Font(20, false, 0)});
    std::vector<wxString> lines = {L"abc"};
    auto hover = CreateTextTag(L"hl door");
    hover->startIndex = 0;
    hover->endIndex = 3;
    hover->coveredText = L"abc";
    auto* hoverTag = static_cast<HoverTag*>(hover.get());
    {
        std::vector<FXTag*> tags = {hover.get()};
        fonts.GetFonts()[0]->DrawLines(nullptr, lines, {30}, 0, wxPoint(10, 20), 1.0f, -1, false, false,
                                       &tags, nullptr, -1);
    }
    // From here on nothing the caller passed is as it was: the tag list has gone out of scope, the
    // line is replaced and the tag destroyed. The flush can rely only on what the record copied.
    lines = {L"x"};
    // The clone is made before the tag is destroyed and is not itself in the queue. That its
    // rectangle is filled in after the flush shows that clones share it, which is how a caller's
    // tag learns where a queued copy was drawn.
    auto copy = hover->Clone();
    hover.reset();
    FlushTextQueue();
    ASSERT_EQ(graphics.GetDraws().size(), 1u);
    // Each glyph is two triangles, so six vertices: "abc" gives 18, where the changed line "x"
    // would give 6.
    EXPECT_EQ(graphics.GetDraws()[0].count, 3 * 6) << "the recorded line, not the caller's changed one";
    const TRect& rect = static_cast<HoverTag&>(*copy).GetRect();
    // In window coordinates the left edge would be near 20, at twice the game's 10.
    EXPECT_NEAR(rect.x, 10, 2) << "the hover rectangle in game coordinates, not window ones";
    EXPECT_GT(rect.width, 15);
    EXPECT_LT(rect.width, 60);
    // The flush leaves no inverse matrix behind, so later drawing is not converted by accident.
    EXPECT_EQ(GetTextInverseMatrix(), nullptr);
    (void)hoverTag;
}

// The last argument picks one line, where -1 stands for all. Index 2 is "ccc", so the single draw
// has 3 * 6 = 18 vertices; "a" would have 6 and "bb" 12.
TEST_F(TextQueueFixture, ARecordWithALineIndexDrawsOnlyThatLineAtItsPosition) {
    TFontManager fonts;
    fonts.LoadFonts({Font(20, false, 0)});
    fonts.GetFonts()[0]->DrawLines(nullptr, {L"a", L"bb", L"ccc"}, {10, 20, 30}, 0, wxPoint(0, 0), 1.0f, -1,
                                   false, false, nullptr, nullptr, 2);
    ASSERT_EQ(TextQueue().size(), 1u);
    EXPECT_EQ(TextQueue()[0].positions.size(), 3u) << "a position for every line, drawn or not";
    FlushTextQueue();
    ASSERT_EQ(graphics.GetDraws().size(), 1u);
    EXPECT_EQ(graphics.GetDraws()[0].count, 3 * 6);
}

TEST_F(TextQueueFixture, WithoutMultiResolutionNothingIsQueued) {
    TextSwitches().multiresolution = false;
    TFontManager fonts;
    fonts.LoadFonts({Font(20, false, 0)});
    fonts.GetFonts()[0]->DrawText(nullptr, L"a", 0, wxPoint(), -1, 1.0f, false);
    EXPECT_TRUE(TextQueue().empty());
    EXPECT_EQ(graphics.GetDraws().size(), 1u);
    // A flush of an empty queue makes no scaled font.
    FlushTextQueue();
    EXPECT_EQ(ScaledFontCount(), 0u);
}

// The manager and its fonts are destroyed at the end of the inner block. A record that stayed
// behind would point to a font that no longer exists, so the flush afterwards must find nothing to
// draw.
TEST_F(TextQueueFixture, AFontThatGoesAwayTakesItsRecordsWithIt) {
    {
        TFontManager fonts;
        fonts.LoadFonts({Font(20, false, 0)});
        fonts.GetFonts()[0]->DrawText(nullptr, L"a", 0, wxPoint(), -1, 1.0f, false);
    }
    EXPECT_TRUE(TextQueue().empty());
    FlushTextQueue();
}

// A line lies inside the target by the quads it draws, not by its measured
// width: shaped Arabic can draw past the sum of its advances.
TEST_F(TextQueueFixture, ALinesDrawnBoxStaysInsideTheTarget) {
    host.targetWidth = 640;
    TFontManager fonts;
    fonts.LoadFonts({Font(24, false, 0)});
    TCFont& font = *fonts.GetFonts()[0];
    TFreetypeFont* truetype = font.GetTrueTypeFont();
    ASSERT_NE(truetype, nullptr);
    const wxString arabic =
        wxString::FromCStr("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd9\x8a\xd8\xa7 "
                           "\xd8\xb1\xd9\x88\xd8\xa8\xd9\x86\xd8\x8c \xd8\xa3\xd9\x8a\xd9\x86 "
                           "\xd8\xa7\xd9\x84\xd9\x81\xd8\xb1\xd8\xa7\xd8\xb4\xd8\xa9\xd8\x9f");
    const wxString german = wxString::FromCStr("Wohin fliegt der Schmetterling?");
    for (const wxString& line : {arabic, german}) {
        wxSize measured;
        font.GetTextWidth(line, measured);
        struct Case {
            int32_t x;
            // Only the two far positions must move. At the first one the measured width just fits,
            // but the drawn quads may still stick out, so there only the box is checked.
            bool moved;
        };
        // Where the measured width just fits, far past the edge, left of it.
        for (const Case& c : {Case{640 - measured.width, false}, Case{900, true}, Case{-50, true}}) {
            // Each case starts with an empty queue, so that record 0 is the one just drawn.
            TextQueue().clear();
            font.DrawLines(nullptr, {line}, {measured.width}, 0, wxPoint(c.x, 100), 1.0f, -1, true, false,
                           nullptr, nullptr, -1);
            ASSERT_EQ(TextQueue().size(), 1u);
            const float x = TextQueue()[0].positions[0].first;
            float box[4];
            // The record keeps its position in game units, so the box is worked out with the
            // unscaled font and compared with the target width of 640, not with the window's 1280.
            // Elements 0 and 2 are its left and right edges.
            ASSERT_TRUE(TextQuadBox(*truetype, x, 100, line.ToUtf8(), box));
            EXPECT_GE(box[0], 0.0f) << line.ToUtf8() << " at " << c.x;
            EXPECT_LE(box[2], 640.0f) << line.ToUtf8() << " at " << c.x;
            if (c.moved) EXPECT_NE(int32_t(x), c.x);
        }
        TextQueue().clear();
        font.DrawLines(nullptr, {line}, {measured.width}, 0, wxPoint(900, 100), 1.0f, -1, false, false,
                       nullptr, nullptr, -1);
        EXPECT_EQ(int32_t(TextQueue()[0].positions[0].first), 900) << "a draw that asks for no clamp";
    }
}
