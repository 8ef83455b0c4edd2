// The text console's keys: editing, submission, history, the viewer keys and
// the completion box that follows every edit.

#include "ConsoleTestSupport.h"

using namespace consoletest;

namespace {

constexpr int32_t kReturn = 13, kTab = 9, kEscape = 27, kBackspace = 8;
constexpr int32_t kHome = 0x4000004A, kEnd = 0x4000004D, kUp = 0x40000052, kDown = 0x40000051;
constexpr int32_t kPad7 = 0x4000005F, kPad9 = 0x40000061, kPad8 = 0x40000060;
// Modifiers are single bits, passed as HandleKey's fourth argument, apart from the key code in the
// third.
constexpr int32_t kLeftAlt = 0x0100, kControl = 0x0040;

// Starts each test with an open console, whose box already lists the 11 command words. Event type
// 1 presses a key, 2 releases one and 3 delivers text.
class InputTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        console.SetOpen(true);
    }
    bool Key(int32_t key, int32_t modifiers = 0) { return console.HandleKey(1, L"", key, modifiers); }
    // Sends one text event per character, so the box is narrowed after each one, as in real
    // typing.
    void Type(const std::wstring& text) {
        for (wchar_t c : text)
            console.HandleKey(3, std::wstring(1, c).c_str(), 0, 0);
    }
    // Return accepts the selected row while the box has matches. Emptying the box by hand makes
    // Return submit the line instead.
    void Submit(const std::wstring& line) {
        console.HandleKey(3, line.c_str(), 0, 0);
        console.suggestions.clear();
        console.matchCount = 0;
        Key(kReturn);
    }
    // The box is a window of matchCount entries starting at firstMatch, not the whole suggestions
    // list.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (uint64_t i = 0; i < console.matchCount; ++i)
            shown.push_back(console.suggestions[size_t(console.firstMatch + i)].ToUtf8());
        return shown;
    }
    std::string Line() const { return wxString(console.inputLine.c_str()).ToUtf8(); }
};

TEST_F(InputTest, ReturnOnAFreshConsoleAcceptsTheFirstCommandWord) {
    EXPECT_EQ(console.matchCount, 11u);
    EXPECT_TRUE(Key(kReturn));
    EXPECT_EQ(Line(), "ADD");
    EXPECT_EQ(console.cursor, 3);
    EXPECT_EQ(console.matchCount, 0u);
    EXPECT_TRUE(console.outputLines.empty());
}

// A fully typed word hides the box; the space then moves to word index 1, counted from 0. Matching
// ignores case, as "va" finds VALUE.
TEST_F(InputTest, TypingNarrowsHidesAndMovesOnToTheNextWord) {
    Type(L"S");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SET", "SHOW", "SAVE"}));
    Type(L"ET");
    EXPECT_EQ(console.matchCount, 0u);
    Type(L" ");
    EXPECT_EQ(console.suggestionWordIndex, 1);
    ASSERT_EQ(console.matchCount, 14u);
    EXPECT_EQ(console.suggestions.front().ToUtf8(), "CHARACTERTOOBJECT");
    Type(L"va");
    EXPECT_EQ(Shown(), std::vector<std::string>{"VALUE"});
}

TEST_F(InputTest, ObjectNamesWithSpacesAreAcceptedInQuotes) {
    Type(L"CHANGE CHARACTER ");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Hero", "Old Man"}));
    Type(L"O");
    Key(kReturn);
    // The accepted name replaces the typed "O"; without quotes its space would split it into two
    // words.
    EXPECT_EQ(Line(), "CHANGE CHARACTER \"Old Man\"");
    EXPECT_EQ(console.cursor, int32_t(console.inputLine.size()));
    console.suggestions.clear();
    console.matchCount = 0;
    Key(kReturn);
    EXPECT_EQ(host.calls, std::vector<std::string>{"current Old Man"});
}

TEST_F(InputTest, ATextOfSeveralCharactersMovesTheCursorPastIt) {
    console.HandleKey(3, L"PRINT", 0, 0);
    EXPECT_EQ(console.cursor, 5);
    console.HandleKey(3, L" SCENES", 0, 0);
    EXPECT_EQ(Line(), "PRINT SCENES");
    EXPECT_EQ(console.cursor, 12);
}

TEST_F(InputTest, TheTwentySixthLineDropsTheOldest) {
    for (int i = 0; i < 26; ++i)
        Submit(L"SET VALUE Score " + std::to_wstring(i));
    ASSERT_EQ(console.history.size(), 25u);
    EXPECT_EQ(console.history.front(), L"SET VALUE Score 1");
    Key(kUp, kLeftAlt);
    EXPECT_EQ(Line(), "SET VALUE Score 25");
    Key(kUp, kLeftAlt);
    EXPECT_EQ(Line(), "SET VALUE Score 24");
    Key(kDown, kLeftAlt);
    Key(kDown, kLeftAlt);
    EXPECT_EQ(Line(), "SET VALUE Score 1");
}

TEST_F(InputTest, ListingsKeepTheBoxHiddenOtherCommandsShowTheCommandWords) {
    Submit(L"PRINT SCENES");
    EXPECT_EQ(console.matchCount, 0u);
    EXPECT_FALSE(console.outputLines.empty());
    Submit(L"SET VALUE Score 3");
    EXPECT_EQ(console.matchCount, 11u);
}

TEST_F(InputTest, KeypadZoomRescalesThePan) {
    console.viewerPanX = 30;
    console.viewerPanY = 60;
    EXPECT_TRUE(Key(kPad7));
    EXPECT_FLOAT_EQ(console.viewerZoom, 2.6f);
    // The pans fit a scale of 2.5 / 2.6 with the fraction dropped: 30 gives 28.85, so 28, and 60
    // gives 57.69, so 57.
    EXPECT_EQ(console.viewerPanX, 28);
    EXPECT_EQ(console.viewerPanY, 57);
    Key(kPad9);
    Key(kPad8);
    EXPECT_FLOAT_EQ(console.viewerZoom, 2.5f);
    EXPECT_TRUE(console.inputLine.empty());
}

// Escape works in two steps: the first press must leave the typed text alone.
TEST_F(InputTest, EscapeHidesTheBoxThenClearsTheLine) {
    Type(L"SH");
    ASSERT_GT(console.matchCount, 0u);
    Key(kEscape);
    EXPECT_EQ(console.matchCount, 0u);
    EXPECT_EQ(Line(), "SH");
    Key(kEscape);
    EXPECT_EQ(Line(), "");
}

TEST_F(InputTest, BackspaceToAnEmptyLineShowsTheCommandWordsAgain) {
    Type(L"SE");
    Key(kBackspace);
    Key(kBackspace);
    EXPECT_EQ(console.matchCount, 11u);
    EXPECT_TRUE(console.moveAnchor);
}

TEST_F(InputTest, ControlEndAsksForTheLastPage) {
    Key(kEnd, kControl);
    EXPECT_EQ(console.outputPage, TTextConsole::kLastPage);
    Key(kHome, kControl);
    EXPECT_EQ(console.outputPage, 0);
}

// Two visible rows limit the selection to 0 and 1 although 11 words match. Unlike the history, it
// stops at both ends.
TEST_F(InputTest, SelectionMovesWithinTheShownRows) {
    console.suggestionRows = 2;
    Key(kDown);
    Key(kDown);
    EXPECT_EQ(console.selectedRow, 1u);
    Key(kUp);
    Key(kUp);
    EXPECT_EQ(console.selectedRow, 0u);
}

// Uses the base fixture because the console must start closed. Home returns false even though it
// toggles diagnostics, so false does not mean that nothing happened.
TEST_F(ConsoleTest, AClosedConsoleTakesNoKeyButHomeTogglesDiagnostics) {
    EXPECT_FALSE(console.HandleKey(1, L"", kHome, 0));
    EXPECT_TRUE(console.diagnostics);
    EXPECT_FALSE(console.HandleKey(3, L"x", 0, 0));
    EXPECT_FALSE(console.HandleKey(2, L"", 65, 0));
    EXPECT_TRUE(console.inputLine.empty());
}

TEST_F(InputTest, TabWithoutABoxClosesAndLetsKeysThrough) {
    // The box must be hidden first for Tab to close the console. That Tab is still consumed; only
    // later keys pass through.
    Key(kEscape);
    EXPECT_TRUE(Key(kTab));
    EXPECT_FALSE(console.IsOpen());
    EXPECT_FALSE(console.HandleKey(3, L"x", 0, 0));
}

TEST_F(InputTest, PadEventsPassKeyUpIsSwallowed) {
    EXPECT_FALSE(console.HandleKey(4, L"", 0, 0));
    EXPECT_FALSE(console.HandleKey(6, L"", 0, 0));
    EXPECT_TRUE(console.HandleKey(2, L"", 65, 0));
}

TEST_F(InputTest, WordAtCursorFindsQuotedWords) {
    console.inputLine = L"SET CHARACTERTOOBJECT \"Old Ma";
    console.cursor = int32_t(console.inputLine.size());
    const TTextConsole::WordPosition word = console.WordAtCursor();
    EXPECT_EQ(word.index, 2);
    EXPECT_TRUE(word.inWord);
    EXPECT_EQ(word.text, L"Old Ma");
    // "SET " takes 4 characters and "CHARACTERTOOBJECT " 18, so 22 is the opening quote itself,
    // which the word's text leaves out. The unclosed quote keeps "Old Ma" one word.
    EXPECT_EQ(word.start, 22);
}

} // namespace
