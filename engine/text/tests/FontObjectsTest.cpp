// Font objects and the registry: the three kinds, kerning, measuring and
// wrapping, alignment and clamping of drawn lines, bitmap atlases and the
// subtitle signal.

#include "TestTextHost.h"
#include "TextTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TSprite.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"
#include "text/TextHooks.h"

using namespace texttest;

namespace {

// Gives each test an empty game to create font objects in and a host that supplies the picture for
// bitmap glyphs and records the parts drawn. TrueType draws are read from the recording graphics
// of the base class instead.
class FontObjects : public RecordingFixture {
protected:
    void SetUp() override {
        RecordingFixture::SetUp();
        // The switches are global, so each test starts from their defaults whatever ran before it.
        TextSwitches() = TTextSwitches();
    }
    void TearDown() override {
        TextSwitches() = TTextSwitches();
        // The clamping test sets this global hook; left in place it would reach the tests after
        // it.
        TextHooks().textMatrixSize = nullptr;
        RecordingFixture::TearDown();
    }

    // A bitmap font of cells 10 wide and 20 high for the letters of alphabet.
    TTesObjRef BitmapFont(const char* alphabet, int32_t spacing = 1, int32_t vertical = 4) {
        TTesObjRef font = root.CreateObject(eFonts, TTesObjRef(), -1, false);
        font.SetName(TUtf8String::FromCStr("bitmap"));
        TRectList cells;
        // The cells lie side by side in the picture, so the letter at index 1 covers columns 10 to
        // 19.
        for (size_t i = 0; alphabet[i] != 0; ++i)
            cells.push_back(TRect(int32_t(i) * 10, 0, 10, 20));
        font.SetRects(xn::FontLetters, cells, kSetAlways);
        font.SetStringWx(xn::FontAlphabet, wxString::FromCStr(alphabet), kSetAlways);
        font.SetInt(xn::FontLetterSpacing, spacing, kSetAlways);
        font.SetInt(xn::VerticalLetterSpacing, vertical, kSetAlways);
        // The space has no cell, only this width, which differs from the 10 of a letter so that
        // the two can be told apart in the sums below.
        font.SetInt(xn::FontSpaceWidth, 6, kSetAlways);
        return font;
    }

    TTesObjRef TrueTypeFont(const char* path, float size, int32_t vertical = 4) {
        TTesObjRef font = root.CreateObject(eFonts, TTesObjRef(), -1, false);
        font.SetName(TUtf8String::FromCStr("truetype"));
        font.SetBool(xn::FontTrueTypeFont, true, kSetAlways);
        // Shadow and border are switched off explicitly, leaving a plain text whose draws can be
        // counted one for each line.
        font.SetBool(xn::FontShadow, false, kSetAlways);
        font.SetBool(xn::FontBorder, false, kSetAlways);
        font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromCStr(path), kSetAlways);
        font.SetFloat(xn::FontSize, size, kSetAlways);
        // Red is the low byte, so this is opaque red; the colour test below relies on it.
        font.SetInt(xn::FontColor, int32_t(0xff0000ffu), kSetAlways);
        font.SetInt(xn::VerticalLetterSpacing, vertical, kSetAlways);
        return font;
    }

    TTesObjRef Alias(const TTesObjRef& base, uint32_t colour) {
        TTesObjRef font = root.CreateObject(eFonts, TTesObjRef(), -1, false);
        // The link to another font is what makes this object an alias; apart from it only a colour
        // is set.
        font.SetLink(xn::FontFont, base, false);
        font.SetInt(xn::FontColor, int32_t(colour), kSetAlways);
        return font;
    }

    TTessarlineGame root;
    TestTextHost host;
};

std::vector<TTesObjRef> List(std::initializer_list<TTesObjRef> fonts) {
    return std::vector<TTesObjRef>(fonts);
}

} // namespace

TEST_F(FontObjects, SelectingByIndexWrapsAroundTheList) {
    TFontManager fonts;
    int32_t index = 0;
    // With an empty list there is nothing to wrap around, and no font becomes current.
    fonts.SelectFontByIndex(index);
    EXPECT_EQ(fonts.GetCurrentFont(), nullptr);
    fonts.LoadFonts(List({BitmapFont("a"), BitmapFont("b"), BitmapFont("c")}));
    struct Case {
        // The index is passed by reference and comes back wrapped. In a list of three, −1 becomes
        // 2, 7 becomes 1 and 3 becomes 0.
        int32_t index, selected;
    } cases[] = {{-1, 2}, {7, 1}, {0, 0}, {3, 0}};
    for (const Case& c : cases) {
        index = c.index;
        fonts.SelectFontByIndex(index);
        EXPECT_EQ(index, c.selected) << c.index;
        EXPECT_EQ(fonts.GetCurrentFont(), fonts.GetFonts()[size_t(c.selected)].get()) << c.index;
    }
}

TEST_F(FontObjects, ARegisteredIdAgainIsFoundAsTheLaterFont) {
    TFontManager fonts;
    const TTesObjRef font = BitmapFont("a");
    // The same object twice gives two entries in the list, but a lookup by object can reach only
    // the second.
    fonts.LoadFonts(List({font, font}));
    EXPECT_EQ(fonts.GetFontCount(), 2);
    EXPECT_EQ(fonts.FindFont(font), fonts.GetFonts()[1].get());
    // Selecting a font that was never loaded clears the current one instead of keeping the old
    // choice.
    fonts.SelectFont(root.CreateObject(eFonts, TTesObjRef(), -1, false), false);
    EXPECT_EQ(fonts.GetCurrentFont(), nullptr);
    // Starts with a size other than zero to show that measuring without a font resets it.
    wxSize size(5, 5);
    fonts.MeasureText(L"abc", size);
    EXPECT_EQ(size, wxSize(0, 0));
    EXPECT_EQ(fonts.GetLineHeight(), 0);
}

TEST_F(FontObjects, KerningReplacesTheSpacingForPairsAndSingleLetters) {
    TTesObjRef object = BitmapFont("ABV", 3);
    object.SetStringWx(xn::FontKerning, L"AV=2|A=1", kSetAlways);
    TFontManager fonts;
    fonts.LoadFonts(List({object}));
    TCFont& font = *fonts.GetFonts()[0];
    // A kerning value is taken off, so AV=2 gives −2 and the letters move together. The pair goes
    // before the single letter A, which gives −1 in front of any other letter. B has no entry and
    // keeps the font's spacing of 3, although an A follows it.
    EXPECT_EQ(font.Spacing('A', 'V'), -2);
    EXPECT_EQ(font.Spacing('A', 'B'), -1);
    EXPECT_EQ(font.Spacing('B', 'A'), 3);
}

TEST_F(FontObjects, BadKerningTokensAreLoggedAndATokenWithoutEqualsEmptiesTheTable) {
    // A token without an equals sign spoils the whole table, while a bad value costs only its own
    // token: A=x is dropped and B=1 stays. A key of three letters is also reported as a bad value.
    struct Case {
        const wchar_t* kerning;
        std::string message;
        size_t entries;
    } cases[] = {{L"AV=2|B", "Invalid kerning for font 'bitmap' (id: ", 0},
                 {L"A=x|B=1", "Invalid kerning value in font 'bitmap' (id: ", 1},
                 {L"ABC=1", "Invalid kerning value in font 'bitmap' (id: ", 0}};
    for (const Case& c : cases) {
        // A new capture for each case, so a message of the case before cannot satisfy the search.
        LogCapture log;
        TTesObjRef object = BitmapFont("AB");
        object.SetStringWx(xn::FontKerning, c.kerning, kSetAlways);
        TFontManager fonts;
        fonts.LoadFonts(List({object}));
        EXPECT_EQ(fonts.GetFonts()[0]->GetKerning().size(), c.entries) << wxString(c.kerning).ToUtf8();
        EXPECT_NE(log.Text().find(c.message + std::to_string(object.GetRef().objectId)), std::string::npos)
            << log.Text();
    }
    LogCapture log;
    TTesObjRef object = BitmapFont("AB");
    // The valid token comes first here, to show that the table is emptied afterwards and not
    // merely left unfilled from the bad token on.
    object.SetStringWx(xn::FontKerning, L"A=1|AV", kSetAlways);
    TFontManager fonts;
    fonts.LoadFonts(List({object}));
    const std::string line =
        "Invalid kerning for font 'bitmap' (id: " + std::to_string(object.GetRef().objectId) +
        "). Kerning is ignored.";
    EXPECT_NE(log.Text().find(line), std::string::npos) << log.Text();
    EXPECT_TRUE(fonts.GetFonts()[0]->GetKerning().empty()) << "earlier valid tokens go too";
}

TEST_F(FontObjects, BitmapTextsGrowByLineHeightAndSpacingPerLine) {
    TFontManager fonts;
    fonts.LoadFonts(List({BitmapFont("abc", 1, 4)}));
    TCFont& font = *fonts.GetFonts()[0];
    // The width is that of the widest line, with spacing only between glyphs: abc is 3 × 10 + 2 =
    // 32. CR LF and LF CR each count as one break, while two LFs enclose an empty line that has
    // its full height. An empty text is still one line high.
    struct Case {
        const wchar_t* text;
        int32_t width, height;
    } cases[] = {{L"ab\r\nabc\r\na", 32, 3 * 20 + 2 * 4},
                 {L"ab\n\nab", 21, 3 * 20 + 2 * 4},
                 {L"ab\n\rab", 21, 2 * 20 + 4},
                 {L"a z", 10 + 1 + 6 + 1 + 6, 20},
                 {L"", 0, 20}};
    for (const Case& c : cases) {
        wxSize size;
        font.GetTextWidth(c.text, size);
        EXPECT_EQ(size, wxSize(c.width, c.height)) << wxString(c.text).ToUtf8();
    }
    // The line height includes the vertical spacing (20 + 4), whereas the height of a text adds
    // that spacing only between its lines.
    EXPECT_EQ(font.GetLineHeight(), 24);
    wxSize block;
    font.MeasureLines({L"abc", L"a", L"ab"}, block);
    EXPECT_EQ(block, wxSize(32, 3 * 20 + 2 * 4));
}

// A letter outside the alphabet advances like the space; a font that holds
// no glyphs at all answers 0 instead of reading a record it lacks.
TEST_F(FontObjects, ACharacterWidthIsItsAdvanceOrTheSpacesAndNothingWithoutGlyphs) {
    TFontManager fonts;
    fonts.LoadFonts(List({BitmapFont("ab"), TrueTypeFont(kSans, 20)}));
    const TCFont& bitmap = *fonts.GetFonts()[0];
    EXPECT_EQ(bitmap.GetCharWidth('a'), 10);
    EXPECT_EQ(bitmap.GetCharWidth(' '), 6);
    EXPECT_EQ(bitmap.GetCharWidth('z'), 6);
    // Only a bitmap font has glyph records, so a TrueType font gives 0 here although it can
    // measure texts.
    EXPECT_EQ(fonts.GetFonts()[1]->GetCharWidth('a'), 0);
}

TEST_F(FontObjects, ATrueTypeTextIsOneLineHighWhateverItsBreaks) {
    TFontManager fonts;
    fonts.LoadFonts(List({TrueTypeFont(kSans, 20, 4)}));
    TCFont& font = *fonts.GetFonts()[0];
    wxSize size;
    font.GetTextWidth(L"ab\r\nab\r\nab", size);
    // Unlike a bitmap text, three lines give the height of one, with the vertical spacing of 4
    // added once.
    EXPECT_EQ(size.height, font.GetTrueTypeFont()->GetLineHeight() + 4);
    EXPECT_TRUE(font.GetTrueTypeFont()->metricsLocked);
}

TEST_F(FontObjects, AMissingFontFileIsLoggedAndMeasuresNothing) {
    LogCapture log;
    TFontManager fonts;
    // Loading succeeds even though the file does not exist; the font stays in the list and can be
    // asked to measure.
    fonts.LoadFonts(List({TrueTypeFont("/nonexistent/font.ttf", 20)}));
    wxSize size(0, 0);
    fonts.GetFonts()[0]->GetTextWidth(L"abc", size);
    EXPECT_EQ(size.width, 0);
    EXPECT_NE(log.Text().find("Failed to create Freetype font 'truetype' (id: "), std::string::npos);
    EXPECT_NE(log.Text().find("with font file '/nonexistent/font.ttf'"), std::string::npos) << log.Text();
}

TEST_F(FontObjects, AliasChainsMeasureWithTheLastFontAndLoopsEndNowhere) {
    TFontManager fonts;
    const TTesObjRef base = BitmapFont("ab", 1, 4);
    const TTesObjRef middle = Alias(base, 0xff00ff00);
    const TTesObjRef top = Alias(middle, 0xffff0000);
    // The first font of the loop is made without a link, because the second must exist before the
    // first can point to it.
    TTesObjRef loopA = root.CreateObject(eFonts, TTesObjRef(), -1, false);
    TTesObjRef loopB = Alias(loopA, 0);
    loopA.SetLink(xn::FontFont, loopB, false);
    fonts.LoadFonts(List({base, middle, top, loopA, loopB}));
    wxSize size;
    fonts.FindFont(top)->GetTextWidth(L"ab", size);
    // The top font has no cells of its own, so 2 × 10 + 1 = 21 can only come from the base two
    // links further on.
    EXPECT_EQ(size, wxSize(21, 20));
    EXPECT_EQ(fonts.FindFont(top)->GetLineHeight(), 24);
    // A loop leads to no real font, and the size passed in must stay as it was rather than become
    // zero.
    wxSize untouched(7, 7);
    fonts.FindFont(loopA)->GetTextWidth(L"ab", untouched);
    EXPECT_EQ(untouched, wxSize(7, 7));
    // Nothing is checked afterwards: the test passes if drawing through the loop returns at all.
    fonts.FindFont(loopA)->DrawText(nullptr, L"ab", 0, wxPoint(), -1, 1.0f, false);
}

TEST_F(FontObjects, WrappingBreaksAtSpacesAndLineFeeds) {
    TFontManager fonts;
    fonts.LoadFonts(List({TrueTypeFont(kSans, 20), BitmapFont("abcdef", 1, 4)}));
    TCFont& truetype = *fonts.GetFonts()[0];
    TCFont& bitmap = *fonts.GetFonts()[1];
    wxSize whole, first;
    // The limit is measured rather than written down, so the test does not depend on the exact
    // widths of the font: it fits the first word with its space, but not the whole text.
    truetype.GetTextWidth(L"abc def", whole);
    truetype.GetTextWidth(L"abc ", first);
    std::vector<wxString> lines;
    truetype.WrapText(L"abc def", lines, first.width + 4, true);
    // The TrueType wrap leaves the space at the end of the broken line; the bitmap wrap further
    // down drops it.
    EXPECT_EQ(lines, (std::vector<wxString>{L"abc ", L"def"}));
    lines.clear();
    // A limit of −1 wraps at line breaks only, and a break at the very end still opens an empty
    // last line.
    truetype.WrapText(L"abc\n", lines, -1, false);
    EXPECT_EQ(lines, (std::vector<wxString>{L"abc", L""}));
    lines.clear();
    truetype.WrapText(L"a\r\nb", lines, -1, false);
    EXPECT_EQ(lines.size(), 3u) << "a TrueType wrap breaks at each of CR and LF";
    lines.clear();
    // The whole text is 6 × 10 + 6 + 6 × 1 = 72 wide and abc alone is 32, so a limit of 45 forces
    // the break at the space.
    bitmap.WrapText(L"abc def", lines, 45, true);
    EXPECT_EQ(lines, (std::vector<wxString>{L"abc", L"def"}));
    lines.clear();
    bitmap.WrapText(L"a\r\nb", lines, -1, false);
    EXPECT_EQ(lines, (std::vector<wxString>{L"a", L"b"}));
    std::vector<wxString> block = {L"abc def", L"ab"};
    fonts.SelectFont(*fonts.GetFonts()[1], false);
    // The list is rewritten in place: the first line becomes two, and the second, 21 wide, stays
    // whole behind them.
    fonts.WrapLines(block, 45);
    EXPECT_EQ(block, (std::vector<wxString>{L"abc", L"def", L"ab"}));
}

TEST_F(FontObjects, BitmapLinesAlignAndGlyphsKeepTheirTrimmedMargins) {
    // Cells of 10 × 20 whose pixels are opaque only in columns 2 to 7 and
    // rows 3 to 16; the second cell lies half outside the picture.
    host.pictureWidth = 15;
    host.pictureHeight = 20;
    host.pixels.assign(size_t(15 * 20 * 4), 0);
    for (int32_t y = 3; y < 17; ++y)
        for (int32_t x = 2; x < 8; ++x)
            host.pixels[(size_t(y) * 15 + size_t(x)) * 4 + 3] = 255;
    TFontManager fonts;
    fonts.LoadFonts(List({BitmapFont("ab", 0, 4)}));
    TCFont& font = *fonts.GetFonts()[0];
    // The widths passed in are used for the alignment, not the real widths of the letters. The
    // block is as wide as its widest line, 100, so the line of 60 starts (100 − 60) / 2 = 20
    // further right.
    font.DrawLines(nullptr, {L"a", L"aa", L"b"}, {100, 60, 10}, 5, wxPoint(50, 10), 1.0f, -1, false, false,
                   nullptr, nullptr, -1);
    ASSERT_GE(host.drawn.size(), 3u);
    // The part drawn is only the opaque area, so its place is moved by the trimmed margins, 2
    // columns and 3 rows; otherwise the letter would jump to the corner of its cell.
    EXPECT_EQ(host.drawn[0].x, 50 + 2);
    EXPECT_EQ(host.drawn[0].y, 10 + 3);
    EXPECT_EQ(host.drawn[0].rect.width, 6);
    EXPECT_EQ(host.drawn[0].rect.height, 14);
    EXPECT_EQ(host.drawn[1].x, 50 + 20 + 2) << "the second line is centred in the block";
    EXPECT_EQ(host.drawn[2].x, 50 + 20 + 10 + 2) << "the pen moves by the untrimmed width";
    // The second line lies one line height of 20 + 4 lower, plus the trimmed rows.
    EXPECT_EQ(host.drawn[1].y, 10 + 24 + 3);
    host.drawn.clear();
    font.DrawLines(nullptr, {L"a", L"aa"}, {10, 20}, 0, wxPoint(0, 0), 1.0f, -1, false, false, nullptr,
                   nullptr, 1);
    ASSERT_EQ(host.drawn.size(), 2u);
    EXPECT_EQ(host.drawn[0].y, 3) << "the chosen line is drawn at the anchor";
}

TEST_F(FontObjects, BitmapTextAlignsEachLineByItsOwnWidth) {
    host.pictureWidth = 20;
    host.pictureHeight = 20;
    host.pixels.assign(size_t(20 * 20 * 4), 255);
    TFontManager fonts;
    fonts.LoadFonts(List({BitmapFont("ab", 0, 4)}));
    TCFont& font = *fonts.GetFonts()[0];
    // Alignment 1 puts the right end of each line at the anchor. The glyphs are recorded in
    // reading order, so 1, 2 and 5 are the last letters of the three lines, and each must end at
    // 100 with its width of 10.
    font.DrawText(nullptr, L"ab\nb\naab", 1, wxPoint(100, 0), -1, 1.0f, false);
    ASSERT_EQ(host.drawn.size(), 6u);
    EXPECT_EQ(host.drawn[1].x + 10, 100);
    EXPECT_EQ(host.drawn[2].x + 10, 100);
    EXPECT_EQ(host.drawn[5].x + 10, 100);
    host.drawn.clear();
    // An alignment without a meaning ignores the anchor as well: the line starts at 0, not at 100.
    font.DrawText(nullptr, L"ab", 7, wxPoint(100, 0), -1, 1.0f, false);
    EXPECT_EQ(host.drawn[0].x, 0) << "an unknown alignment starts at 0";
}

TEST_F(FontObjects, ClampingKeepsLinesOnTheTarget) {
    TextHooks().textMatrixSize = [] { return 9; };
    TextSwitches().ScreenClampSwitch = true;
    host.pictureWidth = 20;
    host.pictureHeight = 20;
    host.pixels.assign(size_t(20 * 20 * 4), 255);
    TFontManager fonts;
    fonts.LoadFonts(List({BitmapFont("ab", 0, 4)}));
    TCFont& font = *fonts.GetFonts()[0];
    // The expected values follow from a target of 640 × 480, the given width of 100 and a line
    // height of 24. The largest left is 640 − 100 = 540 and the largest top 480 − 24 = 456. The
    // first case would start at 40 − 100 = −60 and is moved to 0; the last, centred on 630, would
    // start at 580 and is moved to 540.
    struct Case {
        int32_t alignment;
        wxPoint position;
        int32_t x, y;
    } cases[] = {{1, wxPoint(40, 10), 0, 10},
                 {0, wxPoint(700, 10), 540, 10},
                 {0, wxPoint(10, 2000), 10, 456},
                 {0, wxPoint(-5, -7), 0, 0},
                 {2, wxPoint(630, 10), 540, 10}};
    for (const Case& c : cases) {
        host.drawn.clear();
        font.DrawLines(nullptr, {L"a"}, {100}, c.alignment, c.position, 1.0f, -1, true, false, nullptr,
                       nullptr, -1);
        ASSERT_EQ(host.drawn.size(), 1u);
        EXPECT_EQ(host.drawn[0].x, c.x) << c.alignment << " " << c.position.x;
        EXPECT_EQ(host.drawn[0].y, c.y) << c.alignment << " " << c.position.y;
    }
    TextSwitches().ScreenClampSwitch = false;
    host.drawn.clear();
    // The call still asks for clamping with its own argument; the switch alone turns it off, so
    // both are needed.
    font.DrawLines(nullptr, {L"a"}, {100}, 0, wxPoint(700, 10), 1.0f, -1, true, false, nullptr, nullptr, -1);
    EXPECT_EQ(host.drawn[0].x, 700) << "without the frame's clamp switch";
}

TEST_F(FontObjects, ATrueTypeDrawUsesTheGivenColourAndThenRestoresTheFontColour) {
    TextSwitches().PlayerRuntimeFlag = true;
    TFontManager fonts;
    fonts.LoadFonts(List({TrueTypeFont(kSans, 20)}));
    TCFont& font = *fonts.GetFonts()[0];
    // A colour of −1 stands for the font's own, here the red set in TrueTypeFont.
    font.DrawText(nullptr, L"A", 0, wxPoint(10, 10), -1, 1.0f, false);
    font.DrawText(nullptr, L"A", 0, wxPoint(10, 10), int32_t(0xff00ff00u), 0.5f, false);
    const auto& draws = graphics.GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].uniforms.at("color").floats, (std::vector<float>{1, 0, 0, 1}));
    // Green at half opacity reaches the shader premultiplied: the green part is halved along with
    // the alpha.
    EXPECT_EQ(draws[1].uniforms.at("color").floats, (std::vector<float>{0, 0.5f, 0, 0.5f}));
    // The font keeps its own colour for the next draw, and the colour that was passed in is left
    // as the previous one.
    EXPECT_EQ(font.GetTrueTypeFont()->colour, 0xff0000ffu);
    EXPECT_EQ(font.GetTrueTypeFont()->previousColour, 0xff00ff00u);
}

TEST_F(FontObjects, ATrueTypeFontFollowsChangesOfItsObject) {
    TTesObjRef object = TrueTypeFont(kSans, 20);
    TFontManager fonts;
    fonts.LoadFonts(List({object}));
    TCFont& font = *fonts.GetFonts()[0];
    // The font was loaded at size 20 and is not loaded again; it has to notice the change of its
    // object by itself.
    object.SetFloat(xn::FontSize, 40, kSetChanged);
    EXPECT_EQ(font.GetTrueTypeFont()->GetSize(), 40);
    // Even the kind of font can change while it is loaded: the new link turns it into an alias.
    object.SetLink(xn::FontFont, BitmapFont("a"), true);
    EXPECT_TRUE(font.IsAlias());
}

TEST_F(FontObjects, TheRegistryDrawsNothingForAnEmptyText) {
    TextSwitches().PlayerRuntimeFlag = true;
    TFontManager fonts;
    fonts.LoadFonts(List({TrueTypeFont(kSans, 20)}));
    int32_t index = 0;
    // A font is selected first, so the missing draw is due to the empty text and not to a missing
    // font.
    fonts.SelectFontByIndex(index);
    fonts.DrawText(nullptr, L"", 0, wxPoint(), false, 1.0f);
    EXPECT_TRUE(graphics.GetDraws().empty());
}

TEST_F(FontObjects, SubtitlesDrawCentredLinesWithTheirFont) {
    TextSwitches().PlayerRuntimeFlag = true;
    TFontManager fonts;
    const TTesObjRef object = TrueTypeFont(kSans, 20);
    fonts.LoadFonts(List({object}));
    SignalRecord signal;
    signal.code = 8196;
    signal.text = L"two\nlines";
    signal.x = 320;
    signal.y = 400;
    // The signal names its font by the object's id, not by its place in the list.
    signal.fontId = uint32_t(object.GetRef().objectId);
    int32_t handled = 0;
    fonts.OnSignal(signal, handled);
    // A signal that was dealt with is answered with its own code, which the last step contrasts
    // with 0 for a code the registry does not know.
    EXPECT_EQ(handled, 8196);
    // One draw for each of the two lines, and the font of the signal stays selected afterwards.
    EXPECT_EQ(graphics.GetDraws().size(), 2u);
    EXPECT_EQ(fonts.GetCurrentFont(), fonts.GetFonts()[0].get());
    // An id that was not loaded draws nothing, so the count stays at 2, and it clears the current
    // font instead of falling back on the one used before.
    signal.fontId = 99999;
    fonts.OnSignal(signal, handled);
    EXPECT_EQ(graphics.GetDraws().size(), 2u);
    EXPECT_EQ(fonts.GetCurrentFont(), nullptr);
    signal.code = 1234;
    fonts.OnSignal(signal, handled);
    EXPECT_EQ(handled, 0);
}
