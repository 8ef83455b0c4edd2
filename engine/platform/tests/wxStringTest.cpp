/*
 * Pins down the behaviour of the wide string type, its array, the split functions and the
 * tokenizer. Sharing is observed from outside by comparing wc_str() pointers: equal pointers mean
 * one buffer, different pointers mean a copy was made. The texts are then compared as well, so a
 * write that leaked into another owner would show. Each test builds its own strings and needs no
 * order between tests. Expected values sit beside the calls, or in small tables where two
 * functions are run on the same input.
 */
#include "platform/wxString.h"
#include "WxText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(wxStringSharing, CopySharesBufferAndAppendToCopyLeavesSource) {
    wxString source = W("abc");
    wxString copy = source;
    EXPECT_EQ(copy.wc_str(), source.wc_str());
    copy += L"d";
    EXPECT_NE(copy.wc_str(), source.wc_str());
    EXPECT_STREQ(source.wc_str(), L"abc");
    EXPECT_STREQ(copy.wc_str(), L"abcd");
}

// A pointer from WritableChars() can still be written through after the call, so a later copy must
// get its own buffer. The second edit, made after the copy, is the one that would show up in both
// strings if they shared.
TEST(wxStringSharing, CopyAfterWritablePointerEditIsIndependent) {
    wxString source = W("abc");
    source.WritableChars()[0] = L'x';
    wxString copy = source;
    EXPECT_NE(copy.wc_str(), source.wc_str());
    source.WritableChars()[1] = L'y';
    EXPECT_STREQ(copy.wc_str(), L"xbc");
    EXPECT_STREQ(source.wc_str(), L"xyc");
}

// An append through the string itself ends the exclusive state that WritableChars() began, so
// copies are cheap again. Pointers taken before such an append must not be written through any
// more.
TEST(wxStringSharing, OwnOperationMakesEditedBufferShareableAgain) {
    wxString source = W("abc");
    source.WritableChars();
    source += L"d";
    wxString copy = source;
    EXPECT_EQ(copy.wc_str(), source.wc_str());
}

TEST(wxStringSharing, WritablePointerOnSharedStringLeavesOtherOwner) {
    wxString source = W("abc");
    wxString copy = source;
    copy.WritableChars()[0] = L'z';
    EXPECT_STREQ(source.wc_str(), L"abc");
    EXPECT_STREQ(copy.wc_str(), L"zbc");
}

// The pointer stays equal through both steps because the two new units fit in the room that six
// units had taken.
TEST(wxStringSharing, ClearOnOnlyOwnerKeepsBuffer) {
    wxString text = W("abcdef");
    const wchar_t* buffer = text.wc_str();
    text.Clear();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.wc_str(), buffer);
    text += L"xy";
    EXPECT_EQ(text.wc_str(), buffer); // room was kept
}

TEST(wxStringSharing, ClearOnSharedStringLeavesOtherOwnersText) {
    wxString text = W("abc");
    wxString other = text;
    text.Clear();
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(other.wc_str(), L"abc");
}

// Reaches the empty string in three ways: by default, from empty text, and as a substring starting
// at the end. The shared buffer still holds a terminator, so wc_str() can be read without a null
// check.
TEST(wxStringSharing, EmptyStringsShareOneBuffer) {
    wxString a;
    wxString b = W("");
    wxString c = W("x").Mid(1);
    EXPECT_EQ(a.wc_str(), b.wc_str());
    EXPECT_EQ(a.wc_str(), c.wc_str());
    EXPECT_EQ(*a.wc_str(), 0);
}

TEST(wxStringSharing, CopiesReleasedOnManyThreadsFreeOnce) {
    wxString text = W("shared between threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Capturing by value gives each thread its own string on the same buffer, so the owner
        // count is raised and lowered from several threads at once. Capturing by reference would
        // not test the release of the captured copies.
        threads.emplace_back([text] {
            for (int i = 0; i < 10000; ++i) {
                wxString copy = text;
                wxString again = copy;
                again += L"!"; // copy on write while other threads share the buffer
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_STREQ(text.wc_str(), L"shared between threads");
}

TEST(wxStringBuilding, AppendGrowsByDoubling) {
    wxString text;
    for (int i = 0; i < 1000; ++i)
        text += L'a';
    EXPECT_EQ(text.Len(), 1000u);
    // Index 1000 is one past the last unit, so this reads the terminator that must follow the text
    // after growth.
    EXPECT_EQ(text.wc_str()[1000], 0);
}

TEST(wxStringBuilding, AppendOfOwnCharactersIsCorrect) {
    wxString text = W("abc");
    // The argument points into the string's own buffer. An append that grows must copy these units
    // before the old buffer goes away.
    text += text.wc_str();
    EXPECT_STREQ(text.wc_str(), L"abcabc");
    // Offset 4 in "abcabc" is the tail "bc", so the source may also start in the middle of the
    // buffer.
    text += text.wc_str() + 4;
    EXPECT_STREQ(text.wc_str(), L"abcabcbc");
    text += text;
    EXPECT_STREQ(text.wc_str(), L"abcabcbcabcabcbc");
}

TEST(wxStringBuilding, ConcatenationAndPrepend) {
    EXPECT_STREQ((W("a") + W("b")).wc_str(), L"ab");
    EXPECT_STREQ((W("a") + L"b").wc_str(), L"ab");
    EXPECT_STREQ((L"a" + W("b")).wc_str(), L"ab");
    wxString text = W("a b");
    text.Prepend(W("\""));
    EXPECT_STREQ(text.wc_str(), L"\"a b");
}

// The length is given explicitly, so the zero at index 1 is an ordinary unit: 3 units plus 1 make
// 4, and 'b' stays at index 2.
TEST(wxStringBuilding, InnerZeroUnitsCountInLengthOperations) {
    const wchar_t units[] = {L'a', 0, L'b'};
    wxString text(units, 3);
    EXPECT_EQ(text.Len(), 3u);
    wxString joined = text + W("c");
    EXPECT_EQ(joined.Len(), 4u);
    EXPECT_EQ(joined.GetChar(2), L'b');
}

TEST(wxStringBuilding, ResizeFillsWithZeroAndKeepsText) {
    wxString text = W("ab");
    wxString copy = text;
    text.Resize(4);
    EXPECT_EQ(text.Len(), 4u);
    EXPECT_EQ(text.GetChar(1), L'b');
    EXPECT_EQ(text.GetChar(3), 0);
    text.Resize(1);
    EXPECT_STREQ(text.wc_str(), L"a");
    EXPECT_STREQ(copy.wc_str(), L"ab");
}

// Index 3 equals the length and still gives 0. Callers can therefore test GetChar(0) on an empty
// string, as wxCmdLineParser::Parse does.
TEST(wxStringQueries, GetCharOutsideIsZero) {
    wxString text = W("abc");
    EXPECT_EQ(text.GetChar(-1), 0);
    EXPECT_EQ(text.GetChar(3), 0);
    EXPECT_EQ(text.GetChar(2), L'c');
}

// The expected results are exactly -1, 0 or 1, not just a sign. The pair "a" and "B" separates the
// two comparisons: 'a' is 97 and 'B' is 66, so Cmp gives 1, while without case 'a' comes before
// 'b' and gives -1.
struct CmpCase {
    const char* a;
    const char* b;
    int cmp;
    int cmpNoCase;
};

TEST(wxStringCompare, CmpAndCmpNoCaseTable) {
    const CmpCase cases[] = {
        {"abc", "abd", -1, -1}, {"abd", "abc", 1, 1}, {"ab", "abc", -1, -1}, {"abc", "abc", 0, 0},
        {"ABC", "abc", -1, 0},  {"a", "B", 1, -1},    {"", "", 0, 0},        {"", "a", -1, -1},
    };
    for (const CmpCase& c : cases) {
        EXPECT_EQ(W(c.a).Cmp(W(c.b)), c.cmp) << c.a << " vs " << c.b;
        EXPECT_EQ(W(c.a).CmpNoCase(W(c.b)), c.cmpNoCase) << c.a << " vs " << c.b;
    }
}

TEST(wxStringCompare, InnerZeroEndsCmpButNotIsSameAs) {
    const wchar_t x[] = {L'a', 0, L'x'};
    const wchar_t y[] = {L'a', 0, L'y'};
    wxString a(x, 3);
    wxString b(y, 3);
    // Cmp stops at the zero and sees "a" on both sides, while IsSameAs goes on to the differing
    // third unit.
    EXPECT_EQ(a.Cmp(b), 0);
    EXPECT_FALSE(a.IsSameAs(b));
    EXPECT_TRUE(a.IsSameAs(wxString(x, 3)));
}

TEST(wxStringCompare, UnitsCompareAsSigned32Bit) {
    const wchar_t high[] = {static_cast<wchar_t>(0x10FFFF), 0};
    EXPECT_EQ(W("a").Cmp(wxString(high)), -1);
}

TEST(wxStringSearch, FindContainsStartsEndsWith) {
    EXPECT_EQ(W("abc").Find(W("")), 0);
    EXPECT_EQ(W("").Find(W("")), 0);
    EXPECT_EQ(W("abc").Find(W("x")), -1);
    EXPECT_EQ(W("abcbc").Find(W("bc")), 1);
    EXPECT_TRUE(W("abc").Contains(W("")));
    // The first ".svg" is at 1 and the one that ends the text is at 5, so testing only the first
    // match would fail here.
    EXPECT_TRUE(W("a.svg.svg").EndsWith(W(".svg")));
    EXPECT_TRUE(W("x.svg").EndsWith(W(".svg")));
    EXPECT_FALSE(W("svg").EndsWith(W(".svg")));
    EXPECT_TRUE(W("abc").EndsWith(W("")));
    EXPECT_TRUE(W("abc").StartsWith(W("")));
    EXPECT_TRUE(W("abc").StartsWith(W("ab")));
    EXPECT_FALSE(W("ab").StartsWith(W("abc")));
}

TEST(wxStringSubstrings, MidLeftSubString) {
    EXPECT_STREQ(W("abc").Mid(3).wc_str(), L"");
    // A negative count means up to the end, and a count that is too large is cut to what is left.
    EXPECT_STREQ(W("abcd").Mid(1, -5).wc_str(), L"bcd");
    EXPECT_STREQ(W("abcd").Mid(1, 2).wc_str(), L"bc");
    EXPECT_STREQ(W("abcd").Mid(1, 99).wc_str(), L"bcd");
    EXPECT_STREQ(W("abc").Left(-1).wc_str(), L"abc");
    EXPECT_STREQ(W("abc").Left(2).wc_str(), L"ab");
    EXPECT_STREQ(W("abc").Left(0).wc_str(), L"");
    wxString bracketed = W("[x]");
    // The second argument is the last index, included: the length 3 minus 2 is 1, so units 1 to 1
    // give "x".
    EXPECT_STREQ(bracketed.SubString(1, static_cast<int>(bracketed.Len()) - 2).wc_str(), L"x");
}

// The start may equal the length, which gives an empty string; one further throws, and so does a
// negative start.
TEST(wxStringSubstrings, PositionPastEndThrowsOutOfRange) {
    EXPECT_THROW(W("abc").Mid(4), std::out_of_range);
    EXPECT_THROW(W("abc").Mid(-1), std::out_of_range);
}

// Without the separator the two calls differ: BeforeFirst returns the whole text and AfterFirst
// returns nothing.
TEST(wxStringSubstrings, BeforeAndAfterFirst) {
    EXPECT_STREQ(W("key=value=2").BeforeFirst('=').wc_str(), L"key");
    EXPECT_STREQ(W("novalue").BeforeFirst('=').wc_str(), L"novalue");
    EXPECT_STREQ(W("key=value=2").AfterFirst('=').wc_str(), L"value=2");
    EXPECT_STREQ(W("novalue").AfterFirst('=').wc_str(), L"");
    EXPECT_STREQ(W("").AfterFirst('=').wc_str(), L"");
    EXPECT_STREQ(W("a\"b\"c").AfterFirst('"').BeforeFirst('"').wc_str(), L"b");
}

TEST(ReplaceAllFrom, EscapesFromStartAndLeavesSource) {
    wxString text = W("it's Bob's");
    // The replacement contains the searched text, so the search must resume behind what was
    // inserted or it would never end.
    EXPECT_STREQ(ReplaceAllFrom(text, W("'"), W("\\'"), 0).wc_str(), L"it\\'s Bob\\'s");
    // The last apostrophe is at index 8, so a search from 9 finds nothing.
    EXPECT_STREQ(ReplaceAllFrom(text, W("'"), W("\\'"), 9).wc_str(), L"it's Bob's");
    EXPECT_STREQ(ReplaceAllFrom(text, W(""), W("x"), 0).wc_str(), L"it's Bob's");
    // Matches don't overlap: the first two units become "b" and the single "a" left over stays.
    EXPECT_STREQ(ReplaceAllFrom(W("aaa"), W("aa"), W("b"), 0).wc_str(), L"ba");
    EXPECT_STREQ(text.wc_str(), L"it's Bob's");
}

// One input with the pieces expected from each splitter. SplitString drops an empty piece at the
// very end and gives none for empty text; SplitStringByString keeps both. So "," gives one piece
// against two.
struct SplitCase {
    const char* text;
    std::vector<const wchar_t*> bySeparator;
    std::vector<const wchar_t*> byString;
};

TEST(Split, SplitStringAndSplitStringByStringTable) {
    const SplitCase cases[] = {
        {"a,b,,c", {L"a", L"b", L"", L"c"}, {L"a", L"b", L"", L"c"}},
        {"a,", {L"a"}, {L"a", L""}},
        {"", {}, {L""}},
        {",a", {L"", L"a"}, {L"", L"a"}},
        {",", {L""}, {L"", L""}},
        {"a", {L"a"}, {L"a"}},
    };
    for (const SplitCase& c : cases) {
        wxArrayString pieces = SplitString(W(c.text), L',');
        // ASSERT leaves the test on a wrong count, so the loop below can't index past the expected
        // pieces.
        ASSERT_EQ(pieces.GetCount(), c.bySeparator.size()) << c.text;
        for (size_t i = 0; i < pieces.GetCount(); ++i)
            EXPECT_STREQ(pieces[i].wc_str(), c.bySeparator[i]) << c.text;
        wxArrayString byString = SplitStringByString(W(c.text), W(","));
        ASSERT_EQ(byString.GetCount(), c.byString.size()) << c.text;
        for (size_t i = 0; i < byString.GetCount(); ++i)
            EXPECT_STREQ(byString[i].wc_str(), c.byString[i]) << c.text;
    }
}

TEST(Split, SplitStringByLongerSeparator) {
    wxArrayString pieces = SplitStringByString(W("a::b:c::"), W("::"));
    ASSERT_EQ(pieces.GetCount(), 3u);
    EXPECT_STREQ(pieces[1].wc_str(), L"b:c");
    EXPECT_STREQ(pieces[2].wc_str(), L"");
}

// The output vector is emptied first, even when the text is empty. Like SplitString, it drops the
// last empty piece but keeps inner ones.
TEST(Split, NarrowSplitReplacesOldContent) {
    std::vector<std::string> pieces = {"old"};
    SplitNarrowString(pieces, "x,,y,", ',');
    EXPECT_EQ(pieces, (std::vector<std::string>{"x", "", "y"}));
    SplitNarrowString(pieces, "", ',');
    EXPECT_TRUE(pieces.empty());
}

TEST(TStringTokenizer, HandsOutTokensThenSharedEmptyString) {
    TStringTokenizer tokenizer(W("x;y"), L';');
    EXPECT_EQ(tokenizer.CountTokens(), 2);
    EXPECT_TRUE(tokenizer.HasMoreTokens());
    EXPECT_STREQ(tokenizer.GetNextToken().wc_str(), L"x");
    EXPECT_TRUE(tokenizer.HasMoreTokens());
    EXPECT_STREQ(tokenizer.GetNextToken().wc_str(), L"y");
    EXPECT_FALSE(tokenizer.HasMoreTokens());
    const wxString& past = tokenizer.GetNextToken();
    EXPECT_TRUE(past.IsEmpty());
    // Addresses are compared, not texts: past the end each call returns a reference to the same
    // object.
    EXPECT_EQ(&tokenizer.GetNextToken(), &past);
    TStringTokenizer other(W("z"), L';');
    other.GetNextToken();
    EXPECT_EQ(&other.GetNextToken(), &past) << "one empty string shared by every tokenizer";
}

TEST(TStringTokenizer, EmptyTextHasNoTokens) {
    TStringTokenizer tokenizer(W(""), L';');
    EXPECT_EQ(tokenizer.CountTokens(), 0);
    EXPECT_FALSE(tokenizer.HasMoreTokens());
    EXPECT_TRUE(tokenizer.GetNextToken().IsEmpty());
}

TEST(wxArrayString, KeepsOrderAndSharesElements) {
    wxArrayString array;
    wxString a = W("a");
    array.PushBack(a);
    array.Add(W("b"));
    ASSERT_EQ(array.GetCount(), 2u);
    // The array element is a copy of the string that shares its buffer, so Clear() gives up only
    // the array's share and a keeps its text.
    EXPECT_EQ(array.Item(0).wc_str(), a.wc_str());
    EXPECT_STREQ(array[1].wc_str(), L"b");
    array.Clear();
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_STREQ(a.wc_str(), L"a");
}

} // namespace
