// The search and edit methods of string and wstring: results, the range
// failures (false, receiver unchanged) and the UTF-8 of appended code
// points.

#include "orlin/analysis/StringNatives.h"

#include <gtest/gtest.h>

namespace {

using namespace StringNatives;

// An empty needle is found at the start position itself as long as that lies in 0 to the length
// inclusive: for "abc", start 3 gives 3, while 4 and -1 give -1.
TEST(StringNatives, Search) {
    EXPECT_EQ(IndexOf(std::string("abc"), ""), 0);
    EXPECT_EQ(IndexOf(std::string("abc"), "", 3), 3);
    EXPECT_EQ(IndexOf(std::string("abc"), "", 4), -1);
    EXPECT_EQ(IndexOf(std::string("abc"), "", -1), -1);
    // Starting at 2 skips the match at 1, and the result, 4, counts from the beginning of the text
    // and not from the start position.
    EXPECT_EQ(IndexOf(std::string("abcabc"), "bc", 2), 4);
    EXPECT_EQ(IndexOf(std::string("abc"), "x"), -1);
    EXPECT_TRUE(Contains(std::string("abc"), ""));
    EXPECT_TRUE(Contains(std::string(""), ""));
    EXPECT_FALSE(Contains(std::string(""), "a"));
    // Wide positions count code points: é is one element, so c is at 2, where UTF-8 bytes would
    // put it at 3.
    EXPECT_EQ(IndexOf(std::u32string(U"aéc"), U"c"), 2);
    EXPECT_EQ(IndexOf(std::u32string(U"abc"), U"", 4), -1);
    EXPECT_TRUE(Contains(std::u32string(U""), U""));
}

// One row of the edit table. The edit is a plain function pointer, so the lambdas that fill it
// can't capture; a failing row repeats its before text as after.
struct EditCase {
    const char* name;
    bool (*edit)(std::string&);
    const char* before;
    bool succeeds;
    const char* after;
};

// A braced range holds start, end, a third field that is 1 in every row, and a flag: 0 includes
// the end, 1 leaves it out. On "abcdef", {1, 3, 1, 0} replaces bcd and gives "aXef"; {1, 3, 1, 1}
// replaces only bc and gives "aXdef". A negative end counts from the length, so {2, -1, 1, 1} ends
// before 5 and gives "abXf". An absent start means 0, an absent end the end of the text, and an
// end past the text is cut to it. An exclusive range with equal ends fails instead of inserting.
const EditCase kEdits[] = {
    {"RemoveNegativeCountToTheEnd", [](std::string& s) { return Remove(s, 1, -1); }, "abc", true, "a"},
    {"RemoveAtTheEnd", [](std::string& s) { return Remove(s, 3, 5); }, "abc", true, "abc"},
    {"RemoveClamped", [](std::string& s) { return Remove(s, 1, 1); }, "abc", true, "ac"},
    {"RemoveBeyondTheEnd", [](std::string& s) { return Remove(s, 4, 1); }, "abc", false, "abc"},
    {"RemoveNegativePosition", [](std::string& s) { return Remove(s, -1, 1); }, "abc", false, "abc"},
    {"InsertAtTheEndAppends", [](std::string& s) { return Insert(s, 3, "de"); }, "abc", true, "abcde"},
    {"InsertInside", [](std::string& s) { return Insert(s, 1, "X"); }, "abc", true, "aXbc"},
    {"InsertBeyondTheEnd", [](std::string& s) { return Insert(s, 4, "X"); }, "abc", false, "abc"},
    {"ResizeToZero", [](std::string& s) { return Resize(s, 0); }, "abc", true, ""},
    {"ResizeShorter", [](std::string& s) { return Resize(s, 2); }, "abc", true, "ab"},
    {"ResizeNegative", [](std::string& s) { return Resize(s, -1); }, "abc", false, "abc"},
    {"StoreByte", [](std::string& s) { return Newindex(s, 1, U'X'); }, "abc", true, "aXc"},
    {"StoreAtTheLength", [](std::string& s) { return Newindex(s, 3, U'X'); }, "abc", false, "abc"},
    {"StoreNegative", [](std::string& s) { return Newindex(s, -1, U'X'); }, "abc", false, "abc"},
    {"SliceInclusive", [](std::string& s) { return Newindex(s, {1, 3, 1, 0}, "X"); }, "abcdef", true, "aXef"},
    {"SliceExclusive", [](std::string& s) { return Newindex(s, {1, 3, 1, 1}, "X"); }, "abcdef", true, "aXdef"},
    {"SliceExclusiveFromTheEnd", [](std::string& s) { return Newindex(s, {2, -1, 1, 1}, "X"); }, "abcdef", true,
     "abXf"},
    {"SliceInclusiveToTheEnd", [](std::string& s) { return Newindex(s, {1, -1, 1, 0}, "X"); }, "abcdef", true, "aX"},
    {"SliceWithoutStart", [](std::string& s) { return Newindex(s, {kRangeAbsent, 2, 1, 1}, "X"); }, "abcdef", true,
     "Xcdef"},
    {"SliceWithoutEnds", [](std::string& s) { return Newindex(s, {kRangeAbsent, kRangeAbsent, 1, 0}, "X"); }, "",
     true, "X"},
    {"SliceWithoutEnd", [](std::string& s) { return Newindex(s, {4, kRangeAbsent, 1, 0}, "X"); }, "abcdef", true,
     "abcdX"},
    {"SliceEndBeyondTheText", [](std::string& s) { return Newindex(s, {4, 20, 1, 1}, "X"); }, "abcdef", true,
     "abcdX"},
    {"SliceOfEqualEnds", [](std::string& s) { return Newindex(s, {2, 2, 1, 1}, "X"); }, "abcdef", false, "abcdef"},
    {"SliceStartBeyondTheText", [](std::string& s) { return Newindex(s, {7, kRangeAbsent, 1, 0}, "X"); }, "abcdef",
     false, "abcdef"},
};

class StringEdits : public testing::TestWithParam<EditCase> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase; otherwise a failing row is printed as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

// The text is compared after failures too, which is what proves that a refused edit left its
// receiver alone.
TEST_P(StringEdits, ChangeOrFailWithoutChange) {
    const EditCase& c = GetParam();
    std::string text = c.before;
    EXPECT_EQ(c.edit(text), c.succeeds);
    EXPECT_EQ(text, c.after);
}

// Row names become test names, so they must be unique and made of characters valid in an
// identifier.
INSTANTIATE_TEST_SUITE_P(Natives, StringEdits, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StringNatives, ResizeGrowsWithZeroBytes) {
    std::string text = "abc";
    EXPECT_TRUE(Resize(text, 5));
    // The explicit length is needed: built from the literal alone, the expected string would stop
    // at the first zero byte and hold 3 characters.
    EXPECT_EQ(text, std::string("abc\0\0", 5));
}

TEST(StringNatives, AppendedCodePoints) {
    std::string narrow = "a";
    AddAssign(narrow, U'\u00e9');
    EXPECT_EQ(narrow, "a\xC3\xA9");
    // Code point 0 adds nothing to a narrow string: the size stays 1 byte for a plus 2 for é. The
    // wide string below does store it as an element.
    AddAssign(narrow, 0);
    EXPECT_EQ(narrow.size(), 3u);
    std::u32string wide = U"a";
    AddAssign(wide, U'\u00e9');
    AddAssign(wide, 0);
    EXPECT_EQ(wide, std::u32string(U"a\u00e9\0", 3));
}

TEST(StringNatives, StoredCodePointsInAStringKeepTheLowByte) {
    std::string narrow = "abc";
    EXPECT_TRUE(Newindex(narrow, 0, U'\u00e9'));
    // Storing replaces one byte with the low 8 bits, 0xE9, and does not encode UTF-8 as appending
    // does. The literal is split because b and c are hex digits and would otherwise join the
    // escape.
    EXPECT_EQ(narrow, "\xE9" "bc");
    std::u32string wide = U"abc";
    EXPECT_TRUE(Newindex(wide, 2, U'\u00e9'));
    EXPECT_EQ(wide, U"ab\u00e9");
    EXPECT_FALSE(Newindex(wide, 3, U'x'));
}

TEST(StringNatives, WideEditsCountCharacters) {
    std::u32string wide = U"a\u00e9c";
    EXPECT_TRUE(Remove(wide, 1, 1));
    EXPECT_EQ(wide, U"ac");
    EXPECT_TRUE(Insert(wide, 2, U"\u00e9"));
    EXPECT_EQ(wide, U"ac\u00e9");
    EXPECT_FALSE(Insert(wide, 4, U"x"));
    // With an inclusive end, equal ends still cover one character, so X replaces a. The exclusive
    // {1, 1, 1, 1} below covers none and is refused.
    EXPECT_TRUE(Newindex(wide, {0, 0, 1, 0}, U"X"));
    EXPECT_EQ(wide, U"Xc\u00e9");
    EXPECT_FALSE(Newindex(wide, {1, 1, 1, 1}, U"Y"));
    EXPECT_EQ(wide, U"Xc\u00e9");
}

} // namespace
