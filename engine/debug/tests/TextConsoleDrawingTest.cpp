// The text console as drawn on the recording canvas: the page of output
// lines, its counter and background, and the completion box.

#include "ConsoleTestSupport.h"

#include "render/renderer/RenderStats.h"

using namespace consoletest;

namespace {

// Draws the open console onto a canvas that records texts and rectangles, and checks that record.
// A test puts the console in a state by setting its fields or sending keys, calls Draw(), and then
// searches the canvas for strings, counts fills by color or compares positions. Draw() empties the
// record first, so the checks see a single frame. The fixture's canvas height leaves ten output
// rows, which the page numbers in the tests rely on.
class DrawingTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        console.SetOpen(true);
        console.suggestions.clear();
        console.matchCount = 0;
        // Input line at 10, lines of 10 from 20: 10 rows.
        canvas.height = 120;
    }
    void Lines(int count) {
        console.outputLines.clear();
        for (int i = 0; i < count; ++i)
            console.outputLines.push_back(wxString::Format(L"line %d", i));
    }
    void Draw() {
        canvas.Clear();
        console.Draw();
    }
};

TEST_F(DrawingTest, APageCounterAndABackgroundAsHighAsTheLinesShown) {
    Lines(35);
    Draw();
    EXPECT_TRUE(canvas.HasText("Page 1/4"));
    EXPECT_TRUE(canvas.HasText("line 9"));
    EXPECT_FALSE(canvas.HasText("line 10"));
    console.HandleKey(1, L"", 0x4000004D, 0x0040);
    Draw();
    EXPECT_TRUE(canvas.HasText("Page 4/4"));
    // The page is stored counting from 0 and shown counting from 1.
    EXPECT_EQ(console.outputPage, 3);
    const auto backgrounds = canvas.Fills(console.backgroundColor);
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds.front()->rect.height, 5 * canvas.lineHeight);
    EXPECT_TRUE(canvas.HasText("line 34"));
}

TEST_F(DrawingTest, TheCounterSitsRightOnTheInputLine) {
    Lines(3);
    Draw();
    for (const DrawnText& text : canvas.texts) {
        if (text.text != "Page 1/1") continue;
        // "Page 1/1" has eight characters of width 8, so it starts 64 plus the margin left of the
        // right edge.
        EXPECT_EQ(text.position.x, canvas.width - 8 * 8 - console.leftMargin);
        EXPECT_EQ(text.position.y, console.topMargin);
        return;
    }
    FAIL() << "no page counter";
}

TEST_F(DrawingTest, AnEmptyOutputDrawsNoCounterNorBackground) {
    Draw();
    EXPECT_TRUE(canvas.Fills(console.backgroundColor).empty());
    for (const DrawnText& text : canvas.texts)
        EXPECT_NE(text.text.rfind("Page", 0), 0u);
}

TEST_F(DrawingTest, AScreenWithoutRoomForARowStillShowsOneLinePerPage) {
    Lines(3);
    // Output starts at 20, so only 5 of the 25 remain, less than one line of 10. The page size
    // still has to be 1, which spreads three lines over three pages.
    canvas.height = 25;
    Draw();
    EXPECT_TRUE(canvas.HasText("Page 1/3"));
}

TEST_F(DrawingTest, MoreMatchesThanRowsEndInAnEllipsisRow) {
    console.suggestionRows = 3;
    // Eleven matches for three rows: word0 to word2 are shown and a fourth line holds the dots.
    for (int i = 0; i < 11; ++i)
        console.suggestions.push_back(wxString::Format(L"word%d", i));
    console.matchCount = 11;
    Draw();
    EXPECT_TRUE(canvas.HasText("..."));
    EXPECT_TRUE(canvas.HasText("word2"));
    EXPECT_FALSE(canvas.HasText("word3"));
    const DrawnRect* frame = nullptr;
    for (const DrawnRect& rect : canvas.rects)
        if (rect.outline) frame = &rect;
    ASSERT_NE(frame, nullptr);
    // Three words and the dots make four lines, and the outline adds 2.
    EXPECT_EQ(frame->rect.height, 4 * canvas.lineHeight + 2);
    EXPECT_EQ(canvas.Fills(console.selectedRowColor).size(), 1u);
    // One selected and two plain rows are filled; the row with the dots gets no fill of its own.
    EXPECT_EQ(canvas.Fills(console.rowColor).size(), 2u);
}

TEST_F(DrawingTest, ThePromptLineAndCaret) {
    console.HandleKey(3, L"HELP", 0, 0);
    Draw();
    EXPECT_TRUE(canvas.HasText(">"));
    EXPECT_TRUE(canvas.HasText("HELP"));
    EXPECT_EQ(canvas.Fills(console.commandBackgroundColor).size(), 1u);
}

TEST_F(DrawingTest, AClosedConsoleDrawsOnlyTheStatisticsOverlay) {
    console.SetOpen(false);
    Draw();
    // Without diagnostics a closed console draws nothing at all, so the fill found below belongs
    // to the overlay.
    EXPECT_EQ(canvas.DrawCount(), 0u);
    console.diagnostics = true;
    Draw();
    EXPECT_EQ(canvas.Fills(0x343434).size(), 1u);
    EXPECT_TRUE(canvas.Fills(console.commandBackgroundColor).empty());
}

TEST_F(DrawingTest, TheAnimationViewerWithoutAnimations) {
    console.viewMode = TTextConsole::kViewAnimations;
    Draw();
    EXPECT_TRUE(canvas.HasText("Animation: 0/0"));
    EXPECT_TRUE(canvas.HasText("Invalid Animation"));
}

TEST_F(DrawingTest, TypingPastFourFifthsScrollsByHalfAScreen) {
    canvas.width = 400;
    // 41 characters of width 8 take 328, just past the 320 that are four fifths of 400. The text
    // then moves by half the width, 200.
    console.HandleKey(3, std::wstring(41, L'x').c_str(), 0, 0);
    Draw();
    EXPECT_EQ(console.horizontalScroll, 200);
}

} // namespace
