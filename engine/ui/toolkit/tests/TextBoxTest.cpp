// The text box: lines and indexes, word boundaries, keys and selection,
// Tab indentation, read-only boxes, edit records and the clipboard.

#include "WidgetTestSupport.h"

#include "platform/tests/LogCapture.h"
#include "text/MissingCharacters.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TextUtf8.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<uint64_t, uint64_t>;

// Flattens the logical lines into start and length pairs, which gtest can compare and print whole.
// A line's length counts its line feed, so "ab\n" gives {0, 3} and then an empty {3, 0}.
std::vector<Range> LogicalRanges(const TextBox& box) {
    std::vector<Range> out;
    for (const TextLine& line : box.GetLines())
        out.emplace_back(line.start, line.length);
    return out;
}

// Each entry holds start, length and the index of the logical line it belongs to, so a wrapped
// line shows as several entries with the same third number.
std::vector<std::vector<uint64_t>> DisplayRanges(const TextBox& box) {
    std::vector<std::vector<uint64_t>> out;
    for (const TextDisplayLine& line : box.GetDisplayLines())
        out.push_back({line.start, line.length, uint64_t(line.logical)});
    return out;
}

// A key by code, or a character when key is negative (the character is -key).
struct Stroke {
    int32_t key;
    // The flags are given in the order shift, ctrl, alt: {kKeyA, false, true} is Ctrl+A.
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The sign alone marks a character, so Char(0) would be sent as key code 0 and not as a character.
Stroke Char(int32_t c) {
    return {-c};
}

// Fixture with one box under the root. Tests set the text, put the caret where they need it with
// Place and send input with Press, then read the box's state back.
class TextBoxTest : public WidgetTest {
protected:
    TextBox* box = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        // The box spans 10 to 410 across and 10 to 210 down; the caret test checks against these
        // edges.
        box = Placed(new TextBox, 10, 10, 400, 200);
        root->AddChild(box);
    }

    // Hands one event straight to the box, whether or not it has the focus. A key does not bring
    // its character along: a test that needs both, as for Return, sends two strokes.
    void Press(const Stroke& stroke) {
        Event event(stroke.key < 0 ? kEventText : kEventKeyDown, nullptr);
        event.key = stroke.key < 0 ? -stroke.key : stroke.key;
        event.shift = stroke.shift;
        event.ctrl = stroke.ctrl;
        event.alt = stroke.alt;
        box->ProcessEvent(&event);
    }

    // Overwrites the first caret as it stands, with no check against the text's length, so the
    // caller keeps the positions inside the text. Equal start and end mean an empty selection.
    void Place(uint64_t position, uint64_t start, uint64_t end) {
        box->GetCarets().front() = {position, start, end, 0};
    }

    // A proportional font, where the widest character is far wider than most.
    void UseProportionalFont() {
        // With an error code passed in, a failed copy does not throw; the tests that call this
        // assert that the font is loaded.
        std::error_code ignored;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   folder.directory + "/DejaVuSans.ttf",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        // The font file and this skin text must both be in the folder before LoadSkin reads them.
        folder.Write("global { font-family: DejaVuSans.ttf; font-size: 12px; }\n");
        LoadSkin(skin);
    }
};

// A blinking caret changes its own pixels alone: its next change is asked
// for as a drawing of the caret's area, inside the box, not of the box or
// the whole window.
TEST_F(TextBoxTest, TheBlinkingCaretAsksForItsOwnAreaAloneAtItsNextChange) {
    box->SetText("typed");
    box->RequestFocus();
    ASSERT_NE(box->GetTextFont(), nullptr) << "the widget tests draw with a font";
    // Puts the caret at a position with nothing selected, draws once and returns the one area that
    // this drawing asked to have redrawn.
    const auto caretArea = [&](uint64_t position) {
        Place(position, position, position);
        std::vector<UiRect> areas;
        // Both kinds of request are emptied first, or those left by SetText, the focus or the
        // previous call would be counted as the caret's.
        TakeRedrawRequest();
        TakeAreaRedraw(areas);
        root->Draw();
        EXPECT_EQ(TakeRedrawRequest(), -1);
        const int64_t within = TakeAreaRedraw(areas);
        EXPECT_GE(within, 0);
        EXPECT_LE(within, 500);
        EXPECT_EQ(areas.size(), 1u);
        // A failed EXPECT does not stop the test, so an empty list must not be indexed here.
        // ASSERT is no choice, as it cannot be used in a function that returns a value.
        return areas.empty() ? UiRect{} : areas[0];
    };
    const UiRect first = caretArea(0);
    EXPECT_GE(first.x, 10);
    EXPECT_GE(first.y, 10);
    EXPECT_LE(first.width, 3);
    EXPECT_LE(first.y + first.height, 10 + 200);
    EXPECT_LE(first.height, float(box->GetTextFont()->GetLineHeight()) + 8) << "one line's height";
    const UiRect last = caretArea(5);
    const std::string word = "typed";
    const float typed = float(box->GetTextFont()->MeasureWidth(word.data(), word.data() + word.size()));
    // Compares the right edges of the two areas, so an equal margin beside the caret cancels out.
    // What remains is the way from offset 0 to offset 5, the width of "typed", give or take a
    // pixel.
    EXPECT_NEAR(last.x + last.width - (first.x + first.width), typed, 1.0f) << "the caret's own place";
    EXPECT_EQ(last.y, first.y);
}

TEST_F(TextBoxTest, ANewBoxHoldsOneEmptyLineOfEachKindAndACaretAtZero) {
    // Never placed, drawn or given a text: the lines and the caret must be there from construction
    // on.
    TextBox fresh;
    EXPECT_EQ(LogicalRanges(fresh), (std::vector<Range>{{0, 0}}));
    EXPECT_EQ(DisplayRanges(fresh), (std::vector<std::vector<uint64_t>>{{0, 0, 0}}));
    ASSERT_EQ(fresh.GetCarets().size(), 1u);
    EXPECT_EQ(fresh.GetCaret(), 0u);
}

// A column measures before it places: a single-line box must know its
// height then, or a box shown anew shares out the column on its first frame.
TEST_F(TextBoxTest, ASingleLineBoxKnowsItsHeightBeforeItIsPlaced) {
    auto* column = Placed(new Container("panel"), 0, 0, 300, 400);
    root->AddChild(column);
    auto* sizer = new AlignSizer(1);
    column->SetSizer(sizer);
    auto* line = new TextBox;
    line->SetSingleLine(true);
    sizer->Add(line);
    sizer->Add(new Container("panel"));
    column->Layout();
    // Checked before UpdateSize runs, so a height that only placing would set cannot pass for a
    // measured one.
    EXPECT_EQ(line->GetMinSize().height, float(lineHeight)) << "measured by the layout alone";
    column->UpdateSize();
    EXPECT_EQ(line->height, float(lineHeight)) << "placed at that height on the first pass";
}

// A logical line ends after its line feed, and a text that ends in one has an empty line after it.
// Without wrapping, display lines and logical lines match one to one, even across blanks and tabs.
TEST_F(TextBoxTest, LinesAndIndexesFollowTheText) {
    struct Case {
        std::string text;
        std::vector<Range> logical;
        std::vector<std::vector<uint64_t>> display;
    };
    const std::vector<Case> cases = {
        {"", {{0, 0}}, {{0, 0, 0}}},
        {"ab\n", {{0, 3}, {3, 0}}, {{0, 3, 0}, {3, 0, 1}}},
        {"ab\ncd", {{0, 3}, {3, 2}}, {{0, 3, 0}, {3, 2, 1}}},
        {"a b\tc d", {{0, 7}}, {{0, 7, 0}}}, // a field never wraps
    };
    for (const Case& c : cases) {
        box->SetText(c.text);
        EXPECT_EQ(LogicalRanges(*box), c.logical) << '"' << c.text << '"';
        EXPECT_EQ(DisplayRanges(*box), c.display) << '"' << c.text << '"';
    }
    box->SetText("ab\n");
    // Offset 2 is the line feed, which still belongs to the first line; offset 3 equals the text's
    // size and so has no entry.
    EXPECT_EQ(box->IndexedDisplayLine(2), 0);
    EXPECT_EQ(box->IndexedDisplayLine(3), -1) << "the end of the text is not indexed";
    EXPECT_EQ(box->DisplayLineOfLogical(1), 1);
}

TEST_F(TextBoxTest, ATextAreaWrapsAtTheLastBlankOrLosesTheLastCharacter) {
    // Four and a half characters: a fifth overflows.
    box->SetRect({0, 0, float(4 * charWidth + charWidth / 2), 200});
    box->SetMultiLine(true);
    struct Case {
        std::string text;
        std::vector<std::vector<uint64_t>> display;
    };
    // In "ab cdef" the fifth character overflows, and the line goes back to the blank at offset 2.
    // The blank stays on the line it ends, which gives {0, 3} and {3, 4}. "abcdefgh" has no blank
    // to go back to, so only the overflowing character moves down.
    const std::vector<Case> cases = {
        {"abcd", {{0, 4, 0}}},
        {"ab cdef", {{0, 3, 0}, {3, 4, 0}}},
        {"abcdefgh", {{0, 4, 0}, {4, 4, 0}}},
    };
    for (const Case& c : cases) {
        box->SetText(c.text);
        EXPECT_EQ(DisplayRanges(*box), c.display) << '"' << c.text << '"';
    }
    // A line that exactly fills the width ends there, but never inside a
    // word while a blank stands before it.
    box->SetRect({0, 0, float(4 * charWidth), 200});
    // After "abcd" the width is used up, yet the blank that follows still joins the line, which
    // gives {0, 5}. In "ab cdef" the width is used up before "d", inside a word, so the line goes
    // back to the blank.
    const Case full[] = {
        {"ab cdef", {{0, 3, 0}, {3, 4, 0}}},
        {"abcdefgh", {{0, 4, 0}, {4, 4, 0}}},
        {"abcd efg", {{0, 5, 0}, {5, 3, 0}}},
        {"ab\ncd", {{0, 3, 0}, {3, 2, 1}}},
    };
    for (const Case& c : full) {
        box->SetText(c.text);
        EXPECT_EQ(DisplayRanges(*box), c.display) << '"' << c.text << '"';
    }
}

// Wrapping measures a font's ASCII characters once, but not the control
// characters no font draws: the font hears only of those a text holds.
TEST_F(TextBoxTest, OnlyTheControlCharactersATextHoldsAreAskedOfTheFont) {
    struct Case {
        std::string text;
        std::vector<int> reported;
    };
    // Tab, carriage return and line feed must not be reported. The code 1 must be, and just once.
    const Case cases[] = {{"plain text\tand a tab\r\n", {}}, {"one \x01 control", {1}}};
    for (const Case& c : cases) {
        // Clears what earlier cases or tests had reported, so that each case starts from the same
        // state.
        ResetMissingCharacterReports();
        // A font of its own: the measured characters are kept per font.
        SkinWithFont("");
        auto* area = Placed(new TextBox, 10, 10, 400, 200);
        root->AddChild(area);
        area->SetMultiLine(true);
        // The capture starts right before SetText, so the log holds what laying out this text
        // reports.
        LogCapture log;
        area->SetText(c.text);
        std::vector<int> reported;
        const std::string text = log.Text();
        for (size_t at = text.find("warning: character"); at != std::string::npos;
             at = text.find("warning: character", at + 1)) {
            const std::string line = text.substr(at, text.find('\n', at) - at);
            // The code is the decimal number between the last "/ " and " not in ". The 2 steps
            // over the slash and its space, and atoi stops at the first character that is no
            // digit.
            reported.push_back(std::atoi(line.c_str() + line.rfind("/ ", line.find(" not in ")) + 2));
        }
        EXPECT_EQ(reported, c.reported) << text;
        // The first text ends in a line feed and so has an empty second line; the other fits on
        // one.
        EXPECT_EQ(area->GetDisplayLines().size(), c.reported.empty() ? 2u : 1u) << "one line each";
    }
    ResetMissingCharacterReports();
}

// The lines of a wrapping box as its rules say, measured character by
// character with nothing skipped: what the box must give however it gets
// there.
struct WrappedLines {
    // In the form of DisplayRanges and LogicalRanges, so the two sides compare directly.
    std::vector<std::vector<uint64_t>> display;
    std::vector<Range> logical;
    // The display line of each byte, -1 where none was assigned.
    std::vector<int32_t> lineOfOffset;
    // The last display line of each logical line, which is what DisplayLineOfLogical must return.
    std::vector<int32_t> lastOfLogical;
};

// Builds one display line per round. It adds up character widths from q until a break or until the
// width is reached, settles where the line ends, then records it and goes on from there. A logical
// line is recorded when its break is met, so it can gather several display lines first.
WrappedLines WrapPlainly(const std::string& text, TFreetypeFont& font, int32_t available) {
    WrappedLines out;
    const uint64_t length = text.size();
    const char* bytes = text.c_str();
    out.lineOfOffset.assign(length, -1);
    // A zero byte breaks a line as a line feed does. The length is tested first, so the end of the
    // text counts as a break too.
    const auto isBreak = [&](uint64_t p) { return p >= length || bytes[p] == '\n' || bytes[p] == '\0'; };
    uint64_t q = 0, start = 0;
    // The cap bounds the number of lines. Each round takes at least one byte, so the 8192-byte
    // texts used here never reach it.
    while (q < length && out.display.size() < 100001) {
        // While blank equals q, no blank has been seen after the line's first byte; a blank at the
        // very start does not count as a place to wrap. The size of the last character is kept in
        // last, so that it can be taken back.
        uint64_t p = q, blank = q, last = 1;
        int64_t sum = 0;
        bool overflow = false;
        while (!isBreak(p)) {
            // By now the character that went over the width is already counted in p and sum; it is
            // taken back after the loop.
            if (sum > available) {
                overflow = true;
                break;
            }
            // The line is exactly full. It ends here unless the next character would continue a
            // word and there is a blank to go back to. For "ab cdef" at four characters, p is 4 at
            // "d" and blank is 2, so this counts as an overflow and the line becomes {0, 3}.
            if (sum == available) {
                overflow = bytes[p] != ' ' && bytes[p] != '\t' && blank > q;
                break;
            }
            if (bytes[p] == ' ' || bytes[p] == '\t') blank = p;
            // A sequence cut off by the end of the text claims more bytes than are left; the
            // minimum keeps p from passing length.
            const uint64_t n =
                std::min<uint64_t>(Utf8SequenceLength(static_cast<unsigned char>(bytes[p])), length - p);
            sum += font.RunWidth(bytes + p, bytes + p + n);
            last = n;
            p += n;
        }
        // The loop leaves at a break before it checks the sum again, so a last character that went
        // over the width is caught here.
        if (isBreak(p) && sum > available) overflow = true;
        // Goes back to the last blank, or else to before the last character. At four and a half
        // characters "abcdefgh" stops with p at 5, which becomes 4.
        if (overflow) p = blank > q ? blank : (p >= q + last ? p - last : q);
        // Must be read before the next step moves p past the line feed.
        const bool atBreak = p < length && (bytes[p] == '\n' || bytes[p] == '\0');
        // The blank or line feed that ends a line belongs to it. A zero byte is not taken here: it
        // ends this line and then gets a line of one byte to itself.
        if (p < length && (bytes[p] == '\t' || bytes[p] == '\n' || bytes[p] == ' ')) ++p;
        // A width too small for one character leaves p at q. Taking one byte anyway keeps the
        // outer loop going forward, even if that splits a character of several bytes.
        if (p <= q) p = q + 1;
        for (uint64_t at = q; at < p; ++at)
            out.lineOfOffset[at] = int32_t(out.display.size());
        // The current logical line is not stored yet, so the size of the list is its index.
        out.display.push_back({q, p - q, uint64_t(out.logical.size())});
        if (atBreak) {
            out.logical.emplace_back(start, p - start);
            out.lastOfLogical.push_back(int32_t(out.display.size()) - 1);
            start = p;
        }
        q = p;
    }
    // An empty text and one that ends in a line feed both have an empty last line. Testing the
    // length first keeps the index from going below zero.
    if (length == 0 || bytes[length - 1] == '\n') {
        out.display.push_back({length, 0, uint64_t(out.logical.size())});
        out.logical.emplace_back(length, 0);
        out.lastOfLogical.push_back(int32_t(out.display.size()) - 1);
    } else if (start < length) {
        // The rest of a text whose last line has no break. After a final zero byte start equals
        // length, and nothing is added.
        out.logical.emplace_back(start, length - start);
        out.lastOfLogical.push_back(int32_t(out.display.size()) - 1);
    }
    return out;
}

// Cuts at an exact byte count, even inside a piece or a character: 8191 bytes of a two-byte letter
// end in a lone first byte. The piece must not be empty, or the loop would not end.
std::string Repeated(const std::string& piece, size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text.substr(0, bytes);
}

// Long lines are laid out as the rules measure them, in a proportional
// font (where the widest character is far wider than most) and at widths
// that a line fills exactly, overflows by a part of a character, or that
// hold no character at all.
TEST_F(TextBoxTest, ALongLineWrapsAsMeasuredCharacterByCharacter) {
    UseProportionalFont();
    ASSERT_TRUE(UIFont()->IsLoaded());
    std::string feeds;
    // Each round adds 2999 bytes and a line feed; three rounds make 9000 bytes, later cut to 8192.
    while (feeds.size() < 8192)
        feeds += Repeated("lorem ipsum, dolor ", 2999) + "\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"x", Repeated("x", 8192)},
        {"words", Repeated("word ", 8192)},
        {"umlauts", Repeated("\xc3\xa4", 8192)},
        {"an umlaut cut at the end", Repeated("\xc3\xa4", 8191)},
        {"tabs", Repeated("ab\tWWW\t\tc", 8192)},
        {"a line feed every 3,000 bytes", feeds.substr(0, 8192)},
        // Each first line of a paragraph reads the same: where one fills the
        // width exactly inside "slowly", every one did, over a mebibyte.
        {"paragraphs starting with a blank",
         Repeated(" The old gardener walks along the hedge very slowly. He stops at the gate.\n", 8192)},
    };
    const int32_t x = UIFont()->TextWidth("x");
    // At thirteen times the width of "x" the row of x fills each line exactly, while at 1 no
    // character fits.
    for (const float width : {1600.0f, 400.0f, float(13 * x), 1.0f}) {
        auto* area = Placed(new TextBox, 0, 0, width, 200);
        root->AddChild(area);
        area->SetMultiLine(true);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at width " + std::to_string(width));
            area->SetText(c.text);
            // The expected lines use the box's full width, with no padding taken off.
            const WrappedLines wanted = WrapPlainly(c.text, *UIFont(), int32_t(width));
            EXPECT_EQ(DisplayRanges(*area), wanted.display);
            EXPECT_EQ(LogicalRanges(*area), wanted.logical);
            std::vector<int32_t> lineOfOffset;
            // Asks for each byte in turn, so continuation bytes inside a character are checked as
            // well.
            for (uint64_t at = 0; at < c.text.size(); ++at)
                lineOfOffset.push_back(area->IndexedDisplayLine(at));
            EXPECT_EQ(lineOfOffset, wanted.lineOfOffset);
            std::vector<int32_t> lastOfLogical;
            for (size_t logical = 0; logical < wanted.logical.size(); ++logical)
                lastOfLogical.push_back(area->DisplayLineOfLogical(int32_t(logical)));
            EXPECT_EQ(lastOfLogical, wanted.lastOfLogical);
        }
    }
}

// A mebibyte of paragraphs, each starting with a blank, broke "slowly" into
// "slo" and "wly." on the first line of every paragraph: at a width the line
// filled exactly there. At every width from 60 to 400 pixels no line ends
// inside a word while a blank stands in it after its start.
TEST_F(TextBoxTest, NoLineEndsInsideAWordWhileABlankStandsInIt) {
    UseProportionalFont();
    ASSERT_TRUE(UIFont()->IsLoaded());
    // The paragraph has 75 bytes, so 2048 hold 27 whole ones and the first 23 bytes of another.
    const std::string text = Repeated(" The old gardener walks along the hedge very slowly. He stops at the gate.\n", 2048);
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    auto* area = Placed(new TextBox, 0, 0, 60, 200);
    root->AddChild(area);
    area->SetMultiLine(true);
    std::string found;
    for (int32_t width = 60; width <= 400; ++width) {
        area->SetRect({0, 0, float(width), 200});
        // The text is set again after each change of width, so that it is laid out at that width.
        area->SetText(text);
        for (const std::vector<uint64_t>& line : DisplayRanges(*area)) {
            const uint64_t start = line[0], end = line[0] + line[1];
            // Passes over empty lines, lines that reach the end of the text and lines that end
            // beside a blank; what is left ends inside a word. The order matters: the first two
            // tests keep the indexes end - 1 and end inside the text.
            if (line[1] == 0 || end >= text.size() || isBlank(text[end - 1]) || isBlank(text[end])) continue;
            const std::string shown = text.substr(size_t(start), size_t(line[1]));
            // The search starts at the second character, because a blank that opens the line is no
            // place to wrap.
            if (shown.find_first_of(" \t", 1) != std::string::npos)
                found += std::to_string(width) + ": \"" + shown + "\" / \"" + text.substr(size_t(end), 4) + "\"\n";
        }
    }
    EXPECT_EQ(found, "");
}

TEST_F(TextBoxTest, ATextAreaWithoutWidthKeepsItsLinesInsideTheText) {
    box->SetRect({0, 0, 0, 200});
    box->SetMultiLine(true);
    box->SetText("ab\n");
    // Without this an empty list would pass the loop unchecked.
    ASSERT_FALSE(box->GetDisplayLines().empty());
    for (const TextDisplayLine& line : box->GetDisplayLines())
        EXPECT_LE(line.start + line.length, 3u);
}

TEST_F(TextBoxTest, WordBoundariesStopAtDelimiters) {
    const std::string text = "foo(bar";
    EXPECT_EQ(WordEnd(text, 0, false), 3u);
    // A delimiter is a word of its own: from the bracket at 3 the word ends at 4, just as "bar"
    // starts at 4.
    EXPECT_EQ(WordEnd(text, 3, false), 4u);
    EXPECT_EQ(WordStart(text, 7, false), 4u);
    EXPECT_EQ(WordStart(text, 3, false), 0u);
    EXPECT_EQ(WordEnd("ab  cd", 0, false), 4u) << "spaces after a word belong to it";
    EXPECT_EQ(WordStart("ab  cd", 4, true), 0u);
    EXPECT_EQ(WordEnd(text, 7, true), 7u);
}

TEST_F(TextBoxTest, Utf8LengthsCountWholeSequences) {
    // Characters of one, two, three and four bytes, which end at offsets 1, 3, 6 and 10.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8SequenceLength(0x41), 1u);
    EXPECT_EQ(Utf8SequenceLength(0xC3), 2u);
    EXPECT_EQ(Utf8SequenceLength(0xE2), 3u);
    EXPECT_EQ(Utf8SequenceLength(0xF0), 4u);
    // No valid UTF-8 sequence starts with 0xC0, so it counts as a single byte and a reader still
    // moves on.
    EXPECT_EQ(Utf8SequenceLength(0xC0), 1u);
    EXPECT_EQ(Utf8PreviousLength(text, 3), 2u);
    EXPECT_EQ(Utf8PreviousLength(text, 6), 3u);
    EXPECT_EQ(Utf8PreviousLength(text, 10), 4u);
    EXPECT_EQ(Utf8PreviousLength(text, 1), 1u);
}

TEST_F(TextBoxTest, KeysEditTheTextAndMoveTheCaretAndSelection) {
    struct Case {
        const char* name;
        std::string text;
        // Position, selection start, selection end and a fourth value left at 0. In {5, 0, 0, 0}
        // the empty selection lies away from the caret, and Shift+Right must start a new one at 5
        // rather than stretch the old one from 0.
        TextCaret start;
        std::vector<Stroke> strokes;
        std::string after;
        uint64_t position, selStart, selEnd;
        // False makes the box single-line. True only turns that off; it does not make the box
        // wrap.
        bool multi = true;
    };
    const Stroke shiftRight{kKeyRight, true};
    const Stroke shiftLeft{kKeyLeft, true};
    // With 4 to 10 selected, Tab puts two spaces before each of three lines. The end moves by six
    // to 16, while the start stays at 4, although its line was indented too.
    const Stroke tab{kKeyTab};
    // Shift+Tab takes two spaces from the first line and one tab from the second; "c" has nothing
    // to give. The end moves from 7 to 4.
    const Stroke shiftTab{kKeyTab, true};
    // Two cases rest on less obvious rules. Ctrl with Alt counts as AltGr and types, while Ctrl
    // alone does not. Down twice from column 4 ends at 14, column 4 of the line that starts at 10,
    // so the column outlives the shorter line between.
    const std::vector<Case> cases = {
        {"shift right three times",
         "0123456789",
         {5, 0, 0, 0},
         {shiftRight, shiftRight, shiftRight},
         "0123456789",
         8,
         5,
         8},
        {"then shift left",
         "0123456789",
         {5, 0, 0, 0},
         {shiftRight, shiftRight, shiftRight, shiftLeft},
         "0123456789",
         7,
         5,
         7},
        {"tab indents lines two to four",
         "l1\nl2\nl3\nl4\nl5",
         {4, 4, 10, 0},
         {tab},
         "l1\n  l2\n  l3\n  l4\nl5",
         4,
         4,
         16},
        {"shift tab outdents spaces or a tab",
         "  a\n\tb\nc\n",
         {0, 0, 7, 0},
         {shiftTab},
         "a\nb\nc\n",
         0,
         0,
         4},
        {"tab without selection types two spaces", "ab", {1, 1, 1, 0}, {tab}, "a  b", 3, 3, 3},
        {"typing replaces the selection", "hello", {0, 1, 4, 0}, {Char('X')}, "hXo", 2, 2, 2},
        {"return types a line feed", "ab", {1, 1, 1, 0}, {Char('\r')}, "a\nb", 2, 2, 2},
        {"return in a single-line box", "ab", {1, 1, 1, 0}, {Char('\r'), Char('\n')}, "ab", 1, 1, 1, false},
        {"escape types nothing", "ab", {1, 1, 1, 0}, {Char(27)}, "ab", 1, 1, 1},
        {"ctrl with a letter types nothing", "ab", {1, 1, 1, 0}, {{-'q', false, true}}, "ab", 1, 1, 1},
        {"altgr types", "ab", {1, 1, 1, 0}, {{-'@', false, true, true}}, "a@b", 2, 2, 2},
        {"backspace removes a whole character", "a\xC3\xA9", {3, 3, 3, 0}, {{kKeyBackspace}}, "a", 1, 1, 1},
        {"ctrl backspace removes a word",
         "foo bar",
         {7, 7, 7, 0},
         {{kKeyBackspace, false, true}},
         "foo ",
         4,
         4,
         4},
        {"delete at the end", "ab", {2, 2, 2, 0}, {{kKeyDelete}}, "ab", 2, 2, 2},
        {"delete removes the selection", "abcd", {1, 1, 3, 0}, {{kKeyDelete}}, "ad", 1, 1, 1},
        {"ctrl right passes a word and its spaces",
         "foo bar",
         {0, 0, 0, 0},
         {{kKeyRight, false, true}},
         "foo bar",
         4,
         0,
         0},
        {"home and end stay on the logical line",
         "ab\ncd\n",
         {4, 0, 0, 0},
         {{kKeyHome}, {kKeyEnd, true}},
         "ab\ncd\n",
         5,
         3,
         5},
        {"down into a shorter line and back",
         "abcdef\nab\nabcdef",
         {4, 0, 0, 0},
         {{kKeyDown}, {kKeyDown}},
         "abcdef\nab\nabcdef",
         14,
         0,
         0},
        {"ctrl a selects all", "abc", {1, 1, 1, 0}, {{kKeyA, false, true}}, "abc", 3, 0, 3},
    };
    for (const Case& c : cases) {
        box->SetSingleLine(!c.multi);
        box->SetText(c.text);
        // Set after SetText, so that each case starts from its own caret and not from one left by
        // the case before.
        box->GetCarets().front() = c.start;
        for (const Stroke& stroke : c.strokes)
            Press(stroke);
        const TextCaret& caret = box->GetCarets().front();
        EXPECT_EQ(box->GetText(), c.after) << c.name;
        EXPECT_EQ(caret.position, c.position) << c.name;
        EXPECT_EQ(caret.selectionStart, c.selStart) << c.name;
        EXPECT_EQ(caret.selectionEnd, c.selEnd) << c.name;
    }
}

// Return, keypad Enter and Tab in a single-line box type nothing and tell
// the owner that the entry is complete; a wrapping box takes them as text
// even when it was single-line before.
TEST_F(TextBoxTest, CommitKeysOfASingleLineBoxTypeNothingAndReachTheOwner) {
    struct Case {
        const char* name;
        bool wraps;
        std::vector<Stroke> strokes;
        std::string after;
        int commits;
    };
    // The window loop sends Return as the key and then as the character.
    const std::vector<Stroke> enter = {{kKeyEnter}, Char('\r')};
    const std::vector<Case> cases = {
        {"return", false, enter, "ab", 1},
        {"keypad enter", false, {{kKeyPadEnter}}, "ab", 1},
        {"tab", false, {{kKeyTab}}, "ab", 1},
        {"ctrl return is no commit", false, {{kKeyEnter, false, true}}, "ab", 0},
        {"return in a wrapping box", true, enter, "a\nb", 0},
        {"tab in a wrapping box", true, {{kKeyTab}}, "a  b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int commits = 0;
        // Replaces the whole list: the previous case's listener refers to a counter that no longer
        // exists.
        box->commitListeners.assign(1, [&commits] { ++commits; });
        // Single-line mode comes first in each case, so the wrapping cases also show that
        // SetMultiLine undoes it.
        box->SetSingleLine(true);
        box->SetMultiLine(c.wraps);
        box->SetText("ab");
        // Between the two letters, so that typed text shows up in the middle.
        Place(1, 1, 1);
        for (const Stroke& stroke : c.strokes)
            Press(stroke);
        EXPECT_EQ(box->GetText(), c.after);
        EXPECT_EQ(commits, c.commits);
    }
}

TEST_F(TextBoxTest, DownIntoAShorterLineStopsBeforeItsEnd) {
    box->SetText("abcdef\nab\nabcdef");
    Place(4, 0, 0);
    Press({kKeyDown});
    // The second line covers 7 to 9, with its line feed at 9. Column 4 is cut to that offset, as
    // 10 would already be on the next line.
    EXPECT_EQ(box->GetCaret(), 9u);
}

TEST_F(TextBoxTest, AReadOnlyBoxOnlySelectsAllAndCopies) {
    box->SetText("abc");
    box->SetEnabled(false);
    Place(3, 3, 3);
    // Letter keys follow each other from kKeyA, so 21 is V for paste and 23 is X for cut, both
    // with Ctrl.
    const std::vector<Stroke> edits = {
        {kKeyBackspace},           {kKeyDelete}, Char('x'), {kKeyA + 21, false, true},
        {kKeyA + 23, false, true}, {kKeyTab}};
    for (const Stroke& stroke : edits)
        Press(stroke);
    EXPECT_EQ(box->GetText(), "abc");
    Press({kKeyA, false, true});
    EXPECT_EQ(box->GetCarets().front().selectionEnd, 3u);
}

TEST_F(TextBoxTest, EditListenersHearInsertionsAfterAndDeletionsBefore) {
    std::vector<TextEdit> heard;
    int changes = 0;
    // Keeps a copy of each record, so the checks below do not depend on the pointer after the
    // call.
    box->editListeners.push_back([&](TextEdit* edit) { heard.push_back(*edit); });
    box->changeListeners.push_back([&] { ++changes; });
    box->SetText("ab");
    Place(1, 1, 1);
    Press(Char('x'));
    Press({kKeyBackspace});
    // Both listeners were in place before SetText, yet only the two key strokes count: setting the
    // text is not reported as an edit or a change.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[0].removed);
    EXPECT_EQ(heard[0].position, 1);
    EXPECT_EQ(heard[0].delta, 1);
    EXPECT_EQ(heard[0].text, "x");
    EXPECT_TRUE(heard[1].removed);
    // Backspace at caret 2 removes the byte at 1, so the record gives the start of the removed
    // text, and its delta is negative.
    EXPECT_EQ(heard[1].position, 1);
    EXPECT_EQ(heard[1].delta, -1);
    EXPECT_EQ(heard[1].text, "x");
    EXPECT_EQ(changes, 2);
}

TEST_F(TextBoxTest, HitTestsGiveLineStartsAndTheLastLineBelowTheText) {
    box->SetText("abc\ndef");
    EXPECT_EQ(box->PositionAt(0, 0), 0u);
    // A point in the middle of the second character gives that character's offset.
    EXPECT_EQ(box->PositionAt(int32_t(box->paddingLeft) + charWidth + charWidth / 2, 0), 1u);
    // Far below the text the last line answers, and its start is 4.
    EXPECT_EQ(box->PositionAt(0, 1000), 4u);
}

TEST_F(TextBoxTest, ScrollingNeverLeavesAPositiveOffset) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line\n";
    box->SetText(text);
    box->EnsureLineVisible(0);
    EXPECT_EQ(box->GetScrollOffset(), 0);
    box->EnsureLineVisible(40);
    const int32_t offset = box->GetScrollOffset();
    // The offset is 0 at the top and goes below zero as the text scrolls.
    EXPECT_LT(offset, 0);
    box->EnsureLineVisible(39);
    EXPECT_EQ(box->GetScrollOffset(), offset) << "a visible line does not move";
    box->CenterLine(0);
    // Centring the first line would need a positive offset, so it stops at 0.
    EXPECT_EQ(box->GetScrollOffset(), 0);
}

// The system clipboard needs the windowing library's video part: under
// Xvfb that is the X11 one, so text crosses a real clipboard.
class TextBoxClipboardTest : public TextBoxTest {
protected:
    // Tells TearDown whether SetUp got the video part running; gtest calls TearDown after a
    // skipped SetUp too.
    bool video = false;
    void SetUp() override {
        TextBoxTest::SetUp();
        // A skip inside SetUp keeps the test's body from running.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        video = true;
    }
    void TearDown() override {
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        TextBoxTest::TearDown();
    }
};

TEST_F(TextBoxClipboardTest, CopyInOneBoxPastesInAnother) {
    box->SetText("hello world");
    Place(5, 0, 5);
    Press({kKeyA + 2, false, true});
    TextBox* other = Placed(new TextBox, 10, 300, 400, 30);
    root->AddChild(other);
    other->SetText("[]");
    other->GetCarets().front() = {1, 1, 1, 0};
    // Built by hand because Press sends to the first box alone.
    Event paste(kEventKeyDown, nullptr);
    paste.key = kKeyA + 21;
    paste.ctrl = true;
    other->ProcessEvent(&paste);
    EXPECT_EQ(other->GetText(), "[hello]");
    // Pasted at 1, the five letters leave the caret behind them at 6.
    EXPECT_EQ(other->GetCaret(), 6u);
}

TEST_F(TextBoxClipboardTest, PastingDropsCarriageReturnsAndInASingleLineBoxLineFeeds) {
    // The same clipboard text serves both modes: the wanted results differ only in the line feed.
    SDL_SetClipboardText("a\r\nb");
    box->SetText("");
    Press({kKeyA + 21, false, true});
    EXPECT_EQ(box->GetText(), "a\nb");
    box->SetText("");
    box->SetSingleLine(true);
    Place(0, 0, 0);
    Press({kKeyA + 21, false, true});
    EXPECT_EQ(box->GetText(), "ab");
}

TEST_F(TextBoxClipboardTest, CutRemovesTheSelectionIntoTheClipboard) {
    box->SetText("abcd");
    Place(3, 1, 3);
    Press({kKeyA + 23, false, true});
    EXPECT_EQ(box->GetText(), "ad");
    // SDL hands over a copy that the caller must free with SDL_free. The check is an EXPECT, so
    // the free is reached even when it fails.
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "bc");
    SDL_free(clip);
}

} // namespace
