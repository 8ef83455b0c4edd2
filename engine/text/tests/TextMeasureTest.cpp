// Measuring and direction runs: widths, caret positions, fitting and the
// visual order of mixed Arabic and Latin text.

#include "TextTestSupport.h"

#include "text/DirectionRuns.h"

using namespace texttest;

namespace {

// Checks the measuring methods of a font against sums of its own glyph advances, so the expected
// widths follow from the loaded font and not from fixed pixel numbers. Arabic is shaped, which
// such a sum cannot predict, so those tests use bounds, counts or positions instead. The split
// into direction runs is tested on its own, without a font. Strings are UTF-8 for most measuring
// calls, and their offsets and lengths are then bytes, not characters.
class TextMeasure : public NoDeviceFixture {
protected:
    // Takes each byte as one code point, so it suits ASCII only. Letter spacing is added after
    // every character, the last one included, and a line feed counts as a glyph like the others.
    int32_t Advance(TFreetypeFont& font, const char* text) {
        int32_t sum = 0;
        for (const char* p = text; *p != 0; ++p)
            sum += font.GetGlyph(uint32_t(*p)).advance + font.letterSpacing;
        return sum;
    }
    static int32_t Width(TFreetypeFont& font, const std::string& text) {
        return font.MeasureWidth(text.data(), text.data() + text.size());
    }
};

// Arabic letters alef, lam, beh, teh... as UTF-8.
const std::u32string kArabic1 = U"\u0645\u0631\u062d\u0628\u0627";
const std::u32string kArabic2 = U"\u0633\u0644\u0627\u0645";

// Covers code points below 0x800, which need at most two bytes; that is enough for the Arabic
// letters here. U+0645 gives 0xC0 | 0x19 = 0xD9 and then 0x80 | 0x05 = 0x85.
std::string Utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

TEST_F(TextMeasure, TheWidestLineCountsAndALineFeedStartsTheNextWithItsOwnSpacing) {
    auto font = LoadFont(kSans, 20);
    font->letterSpacing = 2;
    // The second line is wider and carries one extra spacing of 2 at its start, on top of the one
    // after each of its five letters. The first line has no such extra, as the next check shows.
    EXPECT_EQ(Width(*font, "abc\ndefgh"), Advance(*font, "defgh") + 2);
    EXPECT_EQ(Width(*font, "abcdefgh\nx"), Advance(*font, "abcdefgh"));
    EXPECT_EQ(font->TextWidth(""), 0);
    const std::string text = "abc";
    EXPECT_EQ(font->MeasureWidth(text.data() + 2, text.data()), 0) << "end before begin";
}

TEST_F(TextMeasure, RunWidthIgnoresLineBreaksAndShapesArabic) {
    auto font = LoadFont(kSans, 20);
    const std::string latin = "ab\ncd";
    // The line feed neither ends the sum nor starts a new line: all five characters add up as one
    // run, unlike in MeasureWidth.
    EXPECT_EQ(font->RunWidth(latin.data(), latin.data() + latin.size()), Advance(*font, "ab\ncd"));
    const std::string arabic = Utf8(kArabic1);
    const int32_t shaped = font->RunWidth(arabic.data(), arabic.data() + arabic.size());
    EXPECT_GT(shaped, 20);
    EXPECT_LT(shaped, 5 * 20);
}

struct RunCase {
    const char* name;
    std::u32string text;
    std::vector<std::pair<std::u32string, int32_t>> runs;
};

// State 1 marks an Arabic run, 0 a Latin or digit run, and -1 text with nothing that decides a
// direction. In the mixed case the runs come out from left to right on screen, so the second
// Arabic word is first. The blank after 123 moves to the front of its run, because the word that
// follows it in the text stands on its left.
TEST(DirectionRuns, SplitIntoRunsInVisualOrder) {
    const RunCase cases[] = {
        {"plain", U"abc ", {{U"abc ", 0}}},
        {"undecided", U"?! ", {{U"?! ", -1}}},
        {"arabic then latin", kArabic1 + U" abc", {{kArabic1 + U" ", 1}, {U"abc", 0}}},
        {"arabic, digits, arabic",
         kArabic1 + U" 123 " + kArabic2,
         {{kArabic2, 1}, {U" 123", 0}, {kArabic1 + U" ", 1}}},
        {"line break after latin", U"ab\r\ncd", {{U"ab", 0}, {U"\r\n", 0}, {U"cd", 0}}},
        {"line break first", U"\nab", {{U"\n", -1}, {U"ab", 0}}},
    };
    for (const RunCase& c : cases) {
        std::vector<std::pair<std::u32string, int32_t>> got;
        for (const DirectionRun& run : SplitDirectionRuns(c.text.c_str()))
            got.emplace_back(run.text, run.state);
        EXPECT_EQ(got, c.runs) << c.name;
    }
}

// The arguments after the text are the first byte, the length of the range and the number of bytes
// before the caret. From byte 2, two bytes cover "He", and 99 is cut to the five of "Hello".
TEST_F(TextMeasure, SubstringWidthIsTheCaretAfterTheCharactersOfTheFirstBytes) {
    auto font = LoadFont(kSans, 20);
    const std::string text = "xxHello";
    EXPECT_EQ(font->SubstringWidth(text, 2, 5, 0, nullptr), 0);
    EXPECT_EQ(font->SubstringWidth(text, 2, 5, 2, nullptr), Advance(*font, "He"));
    EXPECT_EQ(font->SubstringWidth(text, 2, 5, 99, nullptr), Advance(*font, "Hello"));
    EXPECT_EQ(font->SubstringWidth(text, 50, 9, 3, nullptr), 0) << "a range outside the text reads nothing";
    const std::string mixed = "ab " + Utf8(kArabic1);
    std::vector<int32_t> positions;
    const int32_t afterLatin = font->SubstringWidth(mixed, 0, int32_t(mixed.size()), 3, &positions);
    EXPECT_EQ(afterLatin, Advance(*font, "ab "));
    // The range is 13 bytes, three Latin ones and five Arabic letters of two each, and the caret
    // is asked for after all of them.
    const int32_t end = font->SubstringWidth(mixed, 0, int32_t(mixed.size()), int32_t(mixed.size()), nullptr);
    EXPECT_EQ(end, afterLatin + 1)
        << "an Arabic run ends on its left: the caret stands one pixel after its start";
}

// The result is an offset from the base pointer, not from the start of the range. Starting at 2
// with no room gives 2, and with plenty of room 2 + 6 = 8. A width that holds exactly "CD" gives
// 4, and one pixel less leaves only C, giving 3.
TEST_F(TextMeasure, FitLengthFindsTheFirstCharacterThatNoLongerFits) {
    auto font = LoadFont(kSans, 20);
    const std::string text = "ABCDEFGH";
    const char* base = text.data();
    EXPECT_EQ(font->FitLength(base, 2, 6, 0), 2);
    EXPECT_EQ(font->FitLength(base, 2, 6, 100000), 8);
    const int32_t twoLetters = Advance(*font, "CD");
    EXPECT_EQ(font->FitLength(base, 2, 6, twoLetters), 4);
    EXPECT_EQ(font->FitLength(base, 2, 6, twoLetters - 1), 3);
    const std::string withBreak = "AB\n";
    EXPECT_EQ(font->FitLength(withBreak.data(), 0, 3, 100000), 2) << "a final line feed";
    const std::string arabic = Utf8(kArabic1);
    EXPECT_EQ(font->FitLength(arabic.data(), 0, int32_t(arabic.size()), 100000), int32_t(arabic.size()));
    EXPECT_LT(font->FitLength(arabic.data(), 0, int32_t(arabic.size()), 8), int32_t(arabic.size()));
}

TEST_F(TextMeasure, AdvancesSkipArabicRunsAndFollowSubFontRegions) {
    auto font = LoadFont(kSans, 20);
    font->letterSpacing = 1;
    font->GetSubfonts().push_back(LoadFont(kMono, 30));
    const auto all = font->CharAdvances(L"ab");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0],
              (std::vector<int32_t>{font->GetGlyph('a').advance + 1, font->GetGlyph('b').advance + 1}));
    EXPECT_EQ(font->CharAdvances(wxString(L"a\u0645\u0631")).at(0).size(), 1u);
    // The region covers characters 4 and 5 and names sub-font 0. The second line starts at
    // character 3, so d is 3, e is 4, the blank 5 and f 6. Only e gets the sub-font's advance: the
    // blank keeps the main font's although it lies inside the region. The main font's letter
    // spacing of 1 is added to the sub-font glyph too.
    const std::vector<region> regions = {{4, 6, -1, 0, nullptr}};
    const std::vector<int32_t> starts = {0, 3};
    const auto lines = font->LineCharAdvances({L"abc", L"de f"}, &regions, &starts);
    ASSERT_EQ(lines.size(), 2u);
    const int32_t mono = font->GetSubfontGlyph('e', 0).advance + 1;
    EXPECT_EQ(lines[1],
              (std::vector<int32_t>{font->GetGlyph('d').advance + 1, mono, font->GetGlyph(' ').advance + 1,
                                    font->GetGlyph('f').advance + 1}));
}
