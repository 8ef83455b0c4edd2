// Slicing, searching, splitting and comparing texts in both widths,
// including starts outside the text, negative offsets and empty searches.

#include "orlin/runtime/TextNatives.h"
#include "NativeTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TextNatives;

// Runs the text natives on byte texts and on 32-bit texts, often from one table of cases that Wide
// converts for the second run. The plain functions take and return C++ texts, while the entries in
// Script and WideScript take pointers, with null standing for an empty text, and return new texts
// for the caller to hold. Positions outside the text are expected to give an empty result, -1 or
// no change, not a failure.
RangeValue RangeOf(int32_t start, int32_t end, int32_t mode) {
    RangeValue range;
    range.start = start;
    range.end = end;
    range.mode = mode;
    return range;
}

// Turns each byte into one character without decoding UTF-8, so it is right only for ASCII.
std::u32string Wide(const std::string& text) { return std::u32string(text.begin(), text.end()); }

TEST(TextNatives, SubstringTakesACount) {
    // A count of -1 takes the rest and a count too large is cut to it. A start equal to the length
    // is valid but selects nothing. INT_MIN with -1 would overflow if the two were simply added.
    const struct {
        const char* text;
        int32_t from, count;
        const char* expected;
    } kCases[] = {
        {"abcdef", 2, 3, "cde"}, {"abc", 1, -1, "bc"}, {"abc", 1, 99, "bc"}, {"abc", 3, 1, ""},
        {"abc", -1, 2, ""},      {"abc", 4, 1, ""},    {"abc", INT_MIN, -1, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.from));
        EXPECT_EQ(Substring(std::string(c.text), c.from, c.count), c.expected);
        EXPECT_EQ(Substring(Wide(c.text), c.from, c.count), Wide(c.expected));
    }
}

TEST(TextNatives, SlicesByRange) {
    // Negative positions count back from the length, 6: -2 is 4 and -1 is 5, the last character,
    // one further than the same numbers reach in an array slice. Mode 1 leaves out the end, modes
    // 0 and 2 include it. An end past the text is cut back and a reversed range is empty, but a
    // start still negative after counting (-10 + 6 = -4) selects nothing, even where the end lies
    // inside.
    const struct {
        int32_t start, end, mode;
        const char* expected;
    } kCases[] = {
        {1, 3, 0, "bcd"}, {1, 3, 1, "bc"}, {-2, kRangeAbsent, 0, "ef"}, {kRangeAbsent, kRangeAbsent, 0, "abcdef"},
        {kRangeAbsent, 1, 0, "ab"}, {0, -1, 0, "abcdef"}, {0, -1, 1, "abcde"}, {0, -1, 2, "abcdef"},
        {3, 1, 0, ""}, {4, 100, 0, "ef"},
        // Starts before or beyond the text select nothing.
        {-10, 2, 0, ""}, {10, 12, 0, ""}, {INT_MIN + 1, INT_MAX, 0, ""}, {0, INT_MAX, 0, "abcdef"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(Slice(std::string("abcdef"), RangeOf(c.start, c.end, c.mode)), c.expected);
        EXPECT_EQ(Slice(Wide("abcdef"), RangeOf(c.start, c.end, c.mode)), Wide(c.expected));
    }
}

// An empty piece behind the last separator is dropped, while those before it are kept: "a," gives
// one piece and "a,," gives two.
const struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> expected;
} kSplitCases[] = {
    {"a,,b", ",", {"a", "", "b"}}, {"", ",", {}},           {"a,", ",", {"a"}},
    {",a", ",", {"", "a"}},        {"xabyab", "ab", {"x", "by", "b"}}, {"abc", "", {"", "", ""}},
    {"abc", ";", {"abc"}},         {",,", ",", {"", ""}},    {",", ",", {""}},
    {"aaa", "aa", {"", "", "a"}},  {"a,,", ",", {"a", ""}},
    {"a piece longer than a short text, and another", ",", {"a piece longer than a short text", " and another"}},
};

// In "xabyab" the first "ab" starts at 1, so the search goes on at 2, inside the separator. The
// next one starts at 4, which makes the second piece "by", and the rest from 5 is "b". An empty
// separator matches at each position and yields one empty piece per character.
TEST(TextNatives, SplitResumesOneCharacterAfterTheSeparatorsStart) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Split(std::string(c.text), std::string(c.separator)), c.expected);
        std::vector<std::u32string> wide;
        for (const std::string& piece : c.expected) wide.push_back(Wide(piece));
        EXPECT_EQ(Split(Wide(c.text), Wide(c.separator)), wide);
    }
    EXPECT_EQ(Join(std::string(","), {"a"}), "a");
    EXPECT_EQ(Join(std::string(","), {}), "");
    // An empty piece still gets its separators, so two of them meet here.
    EXPECT_EQ(Join(std::string(", "), {"a", "", "b"}), "a, , b");
    EXPECT_EQ(Join(std::u32string(U"-"), {U"x", U"y"}), U"x-y");
}

// The scripts' form makes its array of new texts straight from the text.
class ScriptSplit : public NativeTest {};

TEST_F(ScriptSplit, GivesTheTextFormsPieces) {
    // Both forms answer to the same table, so a change to the rules for pieces has to be made in
    // both.
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(std::string(c.text) + " at " + c.separator);
        EXPECT_EQ(TakeTexts(Script::Split(Text(c.text), Text(c.separator))), c.expected);
    }
    EXPECT_EQ(TakeTexts(Script::Split(nullptr, Text(","))), std::vector<std::string>{});
}

TEST(TextNatives, SearchingBackwards) {
    // The offset is the last position at which a match may start: in "abcabc" with offset 3 the
    // "bc" at 4 is too late and the one at 1 is found. An empty part is found at the end, at the
    // text's length, and a negative offset finds nothing.
    const struct {
        const char* text;
        const char* part;
        int32_t offset; // INT_MAX: the form without an offset
        int32_t expected;
    } kCases[] = {
        {"abcabc", "bc", INT_MAX, 4}, {"abcabc", "bc", 3, 1}, {"abc", "", INT_MAX, 3}, {"abc", "x", INT_MAX, -1},
        {"ab", "abc", INT_MAX, -1},   {"abcabc", "bc", -1, -1}, {"abcabc", "bc", INT_MIN, -1}, {"abcabc", "a", 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.part + " " + std::to_string(c.offset));
        // INT_MAX serves as the marker here, so the table cannot test it as a real offset.
        if (c.offset == INT_MAX) {
            EXPECT_EQ(LastIndexOf(std::string(c.text), std::string(c.part)), c.expected);
            EXPECT_EQ(LastIndexOf(Wide(c.text), Wide(c.part)), c.expected);
        } else {
            EXPECT_EQ(LastIndexOf(std::string(c.text), std::string(c.part), c.offset), c.expected);
            EXPECT_EQ(LastIndexOf(Wide(c.text), Wide(c.part), c.offset), c.expected);
        }
    }
    EXPECT_TRUE(StartsWith(std::string("abc"), std::string("")));
    EXPECT_FALSE(StartsWith(std::string("ab"), std::string("abc")));
    EXPECT_TRUE(EndsWith(Wide("abc"), Wide("bc")));
}

TEST(TextNatives, ReplaceNeverSearchesInsertedTextAndLeavesAnEmptySearchAlone) {
    // Each of the three letters becomes two. Searching the inserted text as well would find
    // another "a" each time and not end.
    EXPECT_EQ(Replace(std::string("aaa"), std::string("a"), std::string("aa")), "aaaaaa");
    EXPECT_EQ(Replace(std::string("abab"), std::string("ab"), std::string("")), "");
    EXPECT_EQ(Replace(std::string("abc"), std::string(""), std::string("x")), "abc");
    EXPECT_EQ(Replace(Wide("abc"), Wide(""), Wide("x")), Wide("abc"));
}

TEST(TextNatives, TrimCaseAndReverse) {
    EXPECT_EQ(Trimmed(std::string("\t x \r\n")), "x");
    EXPECT_EQ(Trimmed(std::string("   ")), "");
    // Vertical tab and form feed count as white space at the ends; the space inside stays.
    EXPECT_EQ(Trimmed(Wide("\v\fy z\f")), Wide("y z"));
    EXPECT_EQ(Uppercased(std::string("abC1")), "ABC1");
    EXPECT_EQ(Lowercased(Wide("ABc")), Wide("abc"));
    EXPECT_EQ(Reverse(std::string("abc")), "cba");
    std::string kept = " x ";
    TextNatives::Script::Trim(&kept);
    EXPECT_EQ(kept, "x") << "Trim works in place";
}

TEST(TextNatives, HexadecimalTextTakesUpperCaseDigitPairs) {
    EXPECT_EQ(FromHexString("4A6B"), "\x4A\x6B");
    // One bad digit or an odd length empties the whole result, even after good pairs. The caller
    // cannot tell this from an empty input by the result alone.
    EXPECT_EQ(FromHexString("4a"), "");
    EXPECT_EQ(FromHexString("4A6"), "");
    EXPECT_EQ(FromHexString("4G"), "");
    EXPECT_EQ(FromHexString(""), "");
    // The explicit length keeps the leading zero byte, at which a C string would end.
    EXPECT_EQ(HexString(std::string("\x00\xFFJ", 3)), "00FF4A");
}

TEST(TextNatives, ComparisonsAreLexicographic) {
    using namespace TextNatives::Script;
    const std::string a = "a", b = "b", ab = "ab", abc = "abc", high = "\xE9";
    EXPECT_TRUE(Ge(&b, &a));
    // Ge is strict and false for equal texts; Geq is the one that accepts them.
    EXPECT_FALSE(Ge(&a, &a));
    EXPECT_TRUE(Geq(&a, &a));
    EXPECT_TRUE(Le(&ab, &abc));
    EXPECT_FALSE(Leq(&abc, &ab));
    // 0xE9 is 233 unsigned and so above the 97 of "a"; as a signed char it would be -23 and sort
    // below.
    EXPECT_TRUE(Ge(&high, &a)) << "bytes compare unsigned";
    // The same bits read as a signed 32-bit number are -1, below 97.
    EXPECT_LT(Compare(std::u32string(1, static_cast<char32_t>(0xFFFFFFFF)), std::u32string(U"a")), 0)
        << "wide characters compare signed";
    EXPECT_TRUE(Neq(&a, nullptr));
}

TEST(TextNatives, RangeOfATextCoversItsPositions) {
    RangeValue range;
    TextNatives::Script::Range(&range, nullptr);
    EXPECT_EQ(range.start, 0);
    // The end is inclusive, length minus one: -1 for no text, and 4 for the five characters below.
    EXPECT_EQ(range.end, -1);
    EXPECT_EQ(range.flag, 1);
    EXPECT_EQ(range.mode, 0);
    const std::string five = "abcde";
    TextNatives::Script::Range(&range, &five);
    EXPECT_EQ(range.end, 4);
}

TEST(TextNatives, ScriptEntriesReturnTextsOfTheirOwn) {
    using namespace TextNatives::Script;
    const std::string text = "abcdef";
    const HeldText<std::string> part(Substring(&text, 2, 3));
    EXPECT_EQ(*part, "cde");
    const RangeValue range = RangeOf(-2, kRangeAbsent, 0);
    const HeldText<std::string> tail(Slice(&text, &range));
    EXPECT_EQ(*tail, "ef");
    // A null text gives an empty text and not null, so the result can be dereferenced like the
    // others.
    const HeldText<std::string> none(Substring(nullptr, 0, 1));
    EXPECT_EQ(*none, "");
}

// Each malformed byte becomes one U+FFFD and decoding goes on after it, so
// no sequence swallows the characters behind it.
TEST(TextNatives, DecodesUtf8IntoCharacters) {
    // The surrogate and the value past U+10FFFF are rejected byte by byte, so three bytes give
    // three replacements and four give four. The literal "\x80" "a" is split because the escape
    // would otherwise take the a as one more hexadecimal digit.
    const struct {
        const char* bytes;
        std::u32string characters;
    } kCases[] = {
        {"", U""},
        {"abc", U"abc"},
        {"h\xc3\xa9", U"h\u00e9"},
        {"\xe2\x82\xac\xf0\x9f\x99\x82", U"\u20ac\U0001F642"},
        {"\xc3", U"\uFFFD"},                      // cut at the end
        {"\xc3" "x", U"\uFFFDx"},                   // a continuation missing
        {"\x80" "a", U"\uFFFDa"},                   // a lone continuation
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    };
    for (const auto& entry : kCases)
        EXPECT_EQ(TextNatives::DecodedUtf8(entry.bytes), entry.characters) << entry.bytes;
}

TEST(TextNatives, WideScriptEntriesWorkOnCharacters) {
    using namespace TextNatives::WideScript;
    const std::u32string text = U"h\u00e9llo";
    const HeldText<std::u32string> part(Substring(&text, 1, 3));
    EXPECT_EQ(*part, U"\u00e9ll");
    const std::u32string ll = U"ll";
    // Positions are characters: the "ll" is at 2, although in UTF-8 it would start at byte 3.
    EXPECT_EQ(IndexOf(&text, &ll), 2);
    EXPECT_EQ(LastIndexOfFrom(&text, &ll, -1), -1);
    EXPECT_EQ(Len(&text), 5);
    EXPECT_EQ(Len(nullptr), 0);
    std::u32string edited = text;
    const std::u32string tail = U"!";
    // Position 5 is the length, so this appends and makes six characters. Position 9 then lies
    // outside and is ignored, and Remove takes the "h" off the front.
    Insert(&edited, 5, &tail);
    Insert(&edited, 9, &tail);
    Remove(&edited, 0, 1);
    EXPECT_EQ(edited, U"\u00e9llo!") << "a position past the end changes nothing";
    const HeldText<std::u32string> none(Replace(&text, nullptr, &tail));
    EXPECT_EQ(*none, text) << "an empty search leaves the text";
}

} // namespace
