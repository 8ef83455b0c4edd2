// Labels: line breaking, the upper-case transform, minimum sizes, clicks
// and the byte limit of a drawn line.

#include "WidgetTestSupport.h"

#include "RecordingGraphics.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::pair<int64_t, int64_t>>;

// Reduces the lines to offset and length, a type that can be compared as a whole with the expected
// braces.
Lines Pairs(const std::vector<LabelLine>& lines) {
    Lines out;
    for (const LabelLine& line : lines)
        out.emplace_back(line.offset, line.length);
    return out;
}

class LabelTest : public WidgetTest {};

// A newline or blank counts in the line it ends: "ab\ncd" gives lengths 3 and 2, and "hello world"
// with room for 5 gives 6 and 5. After a final newline comes an empty line whose offset is that of
// the newline (2), not the end of the text (3).
TEST_F(LabelTest, WrapsAtNewlinesBlanksAndOverflowingCharacters) {
    const std::string word(300, 'x');
    struct Case {
        std::string text;
        bool wrap;
        int32_t roomInCharacters;
        Lines expected;
    } cases[] = {
        {"ab\ncd", false, 100, {{0, 3}, {3, 2}}},
        {"ab\n", false, 100, {{0, 3}, {2, 0}}},
        {"hello world", true, 5, {{0, 6}, {6, 5}}},
        {"hello world", false, 5, {{0, 11}}},
    };
    for (const Case& c : cases) {
        std::vector<LabelLine> lines;
        // The room is given in characters and multiplied by the width of one, which works because
        // the test font is monospaced.
        WrapTextLines(c.text, *UIFont(), c.wrap, c.roomInCharacters * charWidth, lines);
        EXPECT_EQ(Pairs(lines), c.expected) << c.text;
    }
    std::vector<LabelLine> lines;
    // A word without blanks breaks after the character that overflows, not before it: with room
    // for 10, each full line holds 11.
    WrapTextLines(word, *UIFont(), true, 10 * charWidth, lines);
    ASSERT_EQ(lines.size(), 28u); // 27 × 11 + 3
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].length, 11) << i;
    EXPECT_EQ(lines.back().length, 3);
}

// With a negative width no character fits, so each line is empty and the next starts at the same
// offset 0. Only the cap on the number of lines ends the loop.
TEST_F(LabelTest, NoRoomAtAllGivesTheLimitOfEmptyLines) {
    std::vector<LabelLine> lines;
    WrapTextLines("abc", *UIFont(), true, -1, lines);
    ASSERT_EQ(lines.size(), kMaxTextLines);
    EXPECT_EQ(lines.back().offset, 0);
    EXPECT_EQ(lines.back().length, 0);
}

TEST_F(LabelTest, WrapsAtItsWidthWhenPlacedAndKeepsOldLinesAtWidthZero) {
    auto* label = new Label("hello world");
    root->AddChild(label);
    label->SetWordWrap();
    // The paddings are added so that exactly five characters of room are left for the text.
    label->SetRect({0, 0, float(5 * charWidth) + label->paddingLeft + label->paddingRight, 20});
    label->UpdateSize();
    EXPECT_EQ(Pairs(label->GetLines()), (Lines{{0, 6}, {6, 5}}));
    // At width zero a new text isn't wrapped: "other" would fit on one line, but the two lines of
    // "hello world" stay, and the minimum height still counts two.
    label->width = 0;
    label->SetText("other");
    EXPECT_EQ(Pairs(label->GetLines()), (Lines{{0, 6}, {6, 5}}));
    label->Layout();
    EXPECT_EQ(label->GetMinSize().height, float(2 * lineHeight));
}

// The transform rewrites what GetText returns, not just what is drawn. The two bytes after the
// blank are one non-ASCII letter in UTF-8 and must come through unchanged.
TEST_F(LabelTest, UppercaseTransformChangesOnlyAsciiLettersOfTheStoredText) {
    SkinWithFont("label { text-transform: uppercase; }");
    auto* label = new Label("Ok \xC3\xA4");
    root->AddChild(label);
    label->UpdateSize();
    EXPECT_EQ(label->GetText(), "OK \xC3\xA4");
}

// The text width is given before scaling: 100 at scale 1.5 becomes 150, and the 2px padding
// becomes 3. The long text itself no longer counts.
TEST_F(LabelTest, TextWidthReplacesTheMeasuredWidthAtTheScale) {
    SetUiScale(1.5f);
    SkinWithFont("label { padding: 2px; }", 1.5f);
    auto* label = new Label("a rather long text indeed");
    root->AddChild(label);
    label->UpdateSize();
    label->SetTextWidth(100);
    label->Layout();
    EXPECT_EQ(label->GetMinSize().width, 150 + label->paddingLeft + label->paddingRight);
    EXPECT_EQ(label->paddingLeft, 3.0f);
}

// A label keeps its measured width across layouts; each of these changes
// must measure it anew, or the page keeps a stale column width.
TEST_F(LabelTest, ANewTextFontSpacingOrSkinFontIsMeasuredAnew) {
    auto* label = new Label("abc");
    root->AddChild(label);
    label->UpdateSize();
    // Lays the label out again and takes the paddings off, leaving the width the label holds for
    // its text.
    const auto laidOutWidth = [&] {
        label->Layout();
        return label->GetMinSize().width - label->paddingLeft - label->paddingRight;
    };
    EXPECT_EQ(laidOutWidth(), float(3 * charWidth));

    label->SetText("abcdef");
    // Read before any Layout: SetText has to measure at once.
    EXPECT_EQ(label->GetMinSize().width, float(6 * charWidth)) << "SetText";
    EXPECT_EQ(laidOutWidth(), float(6 * charWidth)) << "a new text";

    // The spacing is set on the font and the label is not told, so Layout must notice it by
    // itself. It counts after each of the six characters, the last included, which makes 12 pixels
    // more.
    UIFont()->letterSpacing = 2;
    EXPECT_EQ(laidOutWidth(), float(6 * (charWidth + 2))) << "letter spacing";
    // Set back because the interface font is shared, and to show that a shrinking width is noticed
    // as well.
    UIFont()->letterSpacing = 0;
    EXPECT_EQ(laidOutWidth(), float(6 * charWidth)) << "letter spacing back";

    // The same font object loaded again at twice the size.
    ASSERT_TRUE(UIFont()->Load(wxString::FromStdString(kMonoFontFile), 0xffffff, false, 0, false, 24.0f, 0.0f,
                               wxPoint(0, 0), 0));
    // The font's address is the same as before, so comparing pointers would not reveal the change.
    // The assertion below makes sure the new width differs, or a stale one could pass.
    const int32_t bigWidth = UIFont()->TextWidth("abcdef");
    ASSERT_GT(bigWidth, 6 * charWidth);
    EXPECT_EQ(laidOutWidth(), float(bigWidth)) << "the font loaded again";
}

TEST_F(LabelTest, ALabelMeasuredBeforeItsSkinIsMeasuredInItsSkinFont) {
    SkinWithFont("label { font-size: 24px; }");
    // Built unattached: measured in the interface font.
    auto* label = new Label("abcdef");
    EXPECT_EQ(label->GetMinSize().width, float(6 * charWidth));
    root->AddChild(label);
    label->UpdateSize();
    // If the label still used the interface font, the width checks below would say nothing about
    // changing fonts.
    ASSERT_NE(label->font, UIFont()) << "the rule gave the label no font of its own";
    label->Layout();
    EXPECT_EQ(label->GetMinSize().width - label->paddingLeft - label->paddingRight,
              float(label->font->TextWidth("abcdef")));
    // Shows that the two fonts really measure differently, so the equality above can't hold by a
    // width left over from the first font.
    EXPECT_GT(label->font->TextWidth("abcdef"), 6 * charWidth);
}

TEST_F(LabelTest, ClicksRunTheHandlersAndOnlyWheelEventsGoUnhandled) {
    Label label("x");
    int clicks = 0;
    label.clickHandlers.push_back([&] { ++clicks; });
    for (int32_t type : {kEventLeftDown, kEventLeftUp, kEventMove, kEventKeyDown})
        EXPECT_TRUE(Send(label, Event(type, nullptr))) << type;
    for (int32_t type : {kEventWheelUp, kEventWheelDown})
        EXPECT_FALSE(Send(label, Event(type, nullptr))) << type;
    // Four events were taken but only one click counted: the handlers run on the release, not on
    // the press.
    EXPECT_EQ(clicks, 1);
    // A greyed label (a menu entry not offered now) takes the click and
    // runs nothing.
    label.SetEnabled(false);
    EXPECT_TRUE(Send(label, Event(kEventLeftUp, nullptr)));
    EXPECT_EQ(clicks, 1);
}

TEST_F(LabelTest, ARightTextRowIsAsWideAsBothTextsAndAGap) {
    SetUiScale(2.0f);
    LabelWithRightText row("key", "value");
    row.Layout();
    // "key" and "value" make 3 + 5 = 8 characters; the 40 is the gap between them at scale 2.
    EXPECT_EQ(row.GetMinSize().width, float(8 * charWidth) + 40);
    EXPECT_EQ(row.GetMinSize().height, float(lineHeight));
    int clicks = 0;
    row.clickHandlers.push_back([&] { ++clicks; });
    // Unlike a plain label, this row takes wheel events.
    EXPECT_TRUE(Send(row, Event(kEventWheelUp, nullptr)));
    Send(row, Event(kEventLeftUp, nullptr));
    EXPECT_EQ(clicks, 1);
}

// A row label a sizer narrowed below its text (a field row on a narrow
// screen) ran under the field beside it; at its full width it draws as
// before, with no clip of its own.
TEST_F(LabelTest, ALabelThatClipsTextNarrowerThanItsTextDrawsClippedToItsRectangle) {
    auto graphics = std::make_unique<TGraphicsSubSystemRecording>();
    SetGraphicsSubSystem(graphics.get());
    auto* label = new Label("a rather long text indeed");
    root->AddChild(label);
    label->UpdateSize();
    label->Layout();
    const float full = label->GetMinSize().width;
    // Draws the label once at the given width and tells whether a scissor call was made. The log
    // is cleared after SetRect, so only the calls of Draw count, and rfind from position 0 tests
    // for a prefix.
    const auto scissored = [&](float width, bool clips) {
        label->clipsText = clips;
        label->SetRect({0, 0, width, float(lineHeight)});
        graphics->ClearLog();
        label->Draw();
        const std::vector<std::string>& calls = graphics->GetCalls();
        return std::any_of(calls.begin(), calls.end(),
                           [](const std::string& call) { return call.rfind("Scissor", 0) == 0; });
    };
    EXPECT_FALSE(scissored(full, true));
    EXPECT_TRUE(scissored(full / 2, true));
    EXPECT_FALSE(scissored(full / 2, false)); // a caption spills as before
    // The recorder is freed at the end of this test, so the global pointer to it must be cleared
    // first.
    SetGraphicsSubSystem(nullptr);
}

TEST(TextLines, ACutAtTheByteLimitEndsOnAWholeCharacter) {
    // 499 ASCII bytes, then a two-byte character across the 500th byte.
    const std::string text = std::string(499, 'a') + "\xC3\xA4" + "b";
    // The limit of 500 falls between the two bytes of the character, so the cut steps back to 499.
    // A length already below the limit, like the 400 next, is returned as it is.
    EXPECT_EQ(CutToWholeCharacters(text, 0, int64_t(text.size()), 500), 499);
    EXPECT_EQ(CutToWholeCharacters(text, 0, 400, 500), 400);
    const std::string euro = std::string(498, 'a') + "\xE2\x82\xAC";
    // Here two of the three bytes would fit (498 + 3 = 501), so the cut has to step back over
    // both.
    EXPECT_EQ(CutToWholeCharacters(euro, 0, int64_t(euro.size()), 500), 498);
}

} // namespace
