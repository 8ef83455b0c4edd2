/*
 * Pins down the size and emptiness rules of TUtf8String, a byte string whose size includes its
 * terminator. Three states must stay apart: no bytes (size 0), a lone zero byte (size 1) and text
 * with zeros inside; creation, copying and comparison treat them differently. Strings are built
 * from C strings, ranges or wide text, then copied, moved, resized or compared. The last tests
 * repeat these steps at lengths around the switch from inline to heap storage.
 */
#include "platform/TUtf8String.h"
#include "WxText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

TEST(TUtf8String, IsTwoWords) {
    EXPECT_EQ(sizeof(TUtf8String), 2 * sizeof(void*));
}

TEST(TUtf8String, NewAndClearedStringsAreEmptyWithoutBlock) {
    TUtf8String fresh;
    TUtf8String cleared = TUtf8String::FromCStr("abc");
    cleared.Clear();
    // Goes over pointers because a list of values would hold copies, and the copies would be
    // tested instead of the two originals.
    for (const TUtf8String* s : {&fresh, &cleared}) {
        EXPECT_EQ(s->GetSize(), 0);
        EXPECT_FALSE(s->HasText());
        ASSERT_NE(s->c_str(), nullptr);
        EXPECT_STREQ(s->c_str(), "");
        EXPECT_TRUE(s->ToWx().IsEmpty());
        EXPECT_TRUE(s->ToStdString().empty());
    }
}

// "abc" is three characters plus the zero, so 4. An empty literal does not become a lone
// terminator: it gives size 0, just as null does.
TEST(TUtf8String, FromCStrCountsTerminator) {
    EXPECT_EQ(TUtf8String::FromCStr("abc").GetSize(), 4);
    EXPECT_EQ(TUtf8String::FromCStr("").GetSize(), 0);
    EXPECT_EQ(TUtf8String::FromCStr(nullptr).GetSize(), 0);
}

// Three bytes without a zero grow to 4, while four bytes that already end in zero stay 4. An empty
// range or a null start gives size 0, not a lone terminator.
TEST(TUtf8String, FromRangeAddsTerminatorOnlyWhenMissing) {
    const char bytes[] = "abc";
    TUtf8String open = TUtf8String::FromRange(bytes, bytes + 3);
    EXPECT_EQ(open.GetSize(), 4);
    EXPECT_STREQ(open.c_str(), "abc");
    EXPECT_EQ(TUtf8String::FromRange(bytes, bytes + 4).GetSize(), 4);
    EXPECT_EQ(TUtf8String::FromRange(bytes, bytes).GetSize(), 0);
    EXPECT_EQ(TUtf8String::FromRange(nullptr, bytes).GetSize(), 0);
}

TEST(TUtf8String, RangeOfOneZeroByteIsNotEmpty) {
    const char zero[] = {0};
    TUtf8String s = TUtf8String::FromRange(zero, zero + 1);
    EXPECT_EQ(s.GetSize(), 1);
    // HasText goes by the size, not by the first character, so it is true here although c_str()
    // reads as "".
    EXPECT_TRUE(s.HasText());
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_FALSE(s.Equals(TUtf8String()));
}

// The copy constructor treats a leading zero byte as no text and drops all 3 bytes. A copy
// therefore need not equal its source.
TEST(TUtf8String, CopyOfStringStartingWithZeroIsEmpty) {
    const char bytes[] = {0, 'a', 0};
    TUtf8String s = TUtf8String::FromRange(bytes, bytes + 3);
    ASSERT_EQ(s.GetSize(), 3);
    TUtf8String copy(s);
    EXPECT_EQ(copy.GetSize(), 0);
}

// With a non-zero first byte the copy goes by size and does not stop at the inner zero: all 4
// bytes arrive, in memory of their own.
TEST(TUtf8String, CopyDuplicatesEveryByteOfTheSize) {
    const char bytes[] = {'a', 0, 'b', 0};
    TUtf8String s = TUtf8String::FromRange(bytes, bytes + 4);
    TUtf8String copy(s);
    ASSERT_EQ(copy.GetSize(), 4);
    EXPECT_NE(copy.c_str(), s.c_str());
    EXPECT_EQ(std::memcmp(copy.c_str(), bytes, 4), 0);
}

struct CompareCase {
    const char* a; // null: empty string
    const char* b;
    int order;
    int orderNoCase;
};

// Results are exactly -1, 0 or 1. As a signed char \xC3 is -61, below 'a' at 97, so "a" sorts
// after the accented letter. Case matters in Compare: 'a' (97) is above 'B' (66) and gives 1, but
// without case a comes before b and gives -1.
TEST(TUtf8String, CompareOrdersBySignedBytes) {
    const CompareCase cases[] = {
        {nullptr, nullptr, 0, 0}, {nullptr, "a", -1, -1}, {"a", nullptr, 1, 1},
        {"ab", "abc", -1, -1},    {"b", "a", 1, 1},       {"a", "\xC3\xA9", 1, 1},
        {"ABC", "abc", -1, 0},    {"a", "B", 1, -1},      {"abc", "abc", 0, 0},
    };
    for (const CompareCase& c : cases) {
        TUtf8String a = TUtf8String::FromCStr(c.a);
        TUtf8String b = TUtf8String::FromCStr(c.b);
        EXPECT_EQ(a.Compare(b), c.order) << (c.a ? c.a : "(empty)") << " vs " << (c.b ? c.b : "(empty)");
        EXPECT_EQ(CompareNoCaseUtf8(a, b), c.orderNoCase)
            << (c.a ? c.a : "(empty)") << " vs " << (c.b ? c.b : "(empty)");
    }
}

TEST(TUtf8String, EqualityWithWideText) {
    EXPECT_TRUE(TUtf8String::FromCStr("abc").EqualsWx(W("abc")));
    EXPECT_FALSE(TUtf8String::FromCStr("abc").EqualsWx(W("ab")));
    // A string of size 0 does not equal empty wide text, neither as wxString nor as wide
    // characters.
    EXPECT_FALSE(TUtf8String().EqualsWx(W("")));
    EXPECT_TRUE(TUtf8String::FromCStr("\xC3\xA9t\xC3\xA9").EqualsWx(W("\xC3\xA9t\xC3\xA9")));
    EXPECT_TRUE(TUtf8String::FromCStr("front").EqualsWChars(L"front"));
    EXPECT_FALSE(TUtf8String().EqualsWChars(L""));
}

// Null stands for size 0 and "" for a lone zero byte, so the two are not interchangeable here.
TEST(TUtf8String, EqualityWithCStrings) {
    EXPECT_TRUE(TUtf8String().EqualsCStr(nullptr));
    EXPECT_FALSE(TUtf8String().EqualsCStr(""));
    EXPECT_FALSE(TUtf8String::FromCStr("a").EqualsCStr(nullptr));
    EXPECT_TRUE(TUtf8String::FromCStr("a").EqualsCStr("a"));
    const char zero[] = {0};
    EXPECT_TRUE(TUtf8String::FromRange(zero, zero + 1).EqualsCStr(""));
}

TEST(TUtf8String, EqualsNeedsSameSize) {
    TUtf8String a = TUtf8String::FromCStr("ab");
    EXPECT_TRUE(a.Equals(TUtf8String::FromCStr("ab")));
    EXPECT_TRUE(TUtf8String().Equals(TUtf8String()));
    EXPECT_TRUE(a.Differs(TUtf8String::FromCStr("abc")));
    // Both read as "ab" through c_str(), but the sizes are 4 and 3, and the size decides first.
    const char padded[] = {'a', 'b', 0, 0};
    EXPECT_FALSE(a.Equals(TUtf8String::FromRange(padded, padded + 4)));
}

// The terminator becomes a real character of the std::string, so comparing it with a plain "abc"
// would fail.
TEST(TUtf8String, StdStringHoldsTerminator) {
    std::string bytes = TUtf8String::FromCStr("abc").ToStdString();
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[3], 0);
}

TEST(TUtf8String, PathConversionsTurnBackslashesIntoSlashes) {
    // The literal holds two backslashes in memory, and the pair becomes a single slash.
    EXPECT_STREQ(PathValueToWx(TUtf8String::FromCStr("dir\\\\file")).wc_str(), L"dir/file");
    EXPECT_STREQ(TUtf8String::FromCStr("dir\\file").ToWxWithSlashes(1).wc_str(), L"dir/file");
    EXPECT_STREQ(TUtf8String::FromCStr("dir\\file").ToWxWithSlashes(0).wc_str(), L"dir\\file");
    const char bytes[] = "a\\b";
    EXPECT_STREQ(PathFromUtf8Bytes(bytes, bytes + 3).wc_str(), L"a/b");
}

TEST(TUtf8String, ResizeGivesUninitialisedBlockOrEmpties) {
    TUtf8String s = TUtf8String::FromCStr("abc");
    s.Resize(10);
    EXPECT_EQ(s.GetSize(), 10);
    // The ten bytes are nine digits and the literal's zero. Resize sets no contents, so the block
    // must be filled, terminator included, before it is read as text.
    std::memcpy(s.Data(), "123456789", 10);
    EXPECT_STREQ(s.c_str(), "123456789");
    s.Resize(0);
    EXPECT_EQ(s.GetSize(), 0);
}

TEST(TUtf8String, MoveEmptiesSourceAndSelfAssignKeeps) {
    TUtf8String a = TUtf8String::FromCStr("abc");
    TUtf8String b;
    b.MoveFrom(a);
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_STREQ(b.c_str(), "abc");
    TUtf8String& alias = b;
    // Assigning a string to itself must not release the bytes it is about to copy.
    b.Assign(alias);
    EXPECT_STREQ(b.c_str(), "abc");
    // Reading b after the move is deliberate: the class promises an emptied source, not merely a
    // valid one.
    TUtf8String c = std::move(b);
    EXPECT_EQ(b.GetSize(), 0);
    EXPECT_STREQ(c.c_str(), "abc");
}

TEST(TUtf8String, AssignFromOwnBytesReadsThemBeforeFreeing) {
    TUtf8String s = TUtf8String::FromCStr("prefix.name");
    // Offset 7 skips "prefix." and points into the string's own storage, so the old bytes must
    // outlive the copy. The next two calls do the same with a range lacking a terminator and with
    // the full size of 3.
    s.AssignCStr(s.c_str() + 7);
    EXPECT_STREQ(s.c_str(), "name");
    s.AssignRange(s.c_str(), s.c_str() + 2);
    EXPECT_STREQ(s.c_str(), "na");
    s.AssignBytes(s.c_str(), static_cast<int>(s.GetSize()));
    EXPECT_STREQ(s.c_str(), "na");
}

// The constructor encodes all three units: a, zero, b and a terminator make 4. The other routes
// stop at the first zero and keep "a" with its terminator, size 2.
TEST(TUtf8String, InnerNulKeptOnlyByWholeEncodingConstructor) {
    const wchar_t units[] = {L'a', 0, L'b'};
    wxString text(units, 3);
    EXPECT_EQ(TUtf8String(text).GetSize(), 4);
    EXPECT_EQ(TUtf8String::FromWx(text).GetSize(), 2);
    TUtf8String assigned;
    assigned.AssignWxString(text);
    EXPECT_EQ(assigned.GetSize(), 2);
    assigned.AssignWxCopy(text);
    EXPECT_EQ(assigned.GetSize(), 2);
    EXPECT_STREQ(assigned.c_str(), "a");
}

TEST(TUtf8String, WideConversionsRoundTrip) {
    TUtf8String s(L"front");
    EXPECT_EQ(s.GetSize(), 6);
    EXPECT_STREQ(TUtf8String::FromWx(W("Caf\xC3\xA9")).ToWx().wc_str(), L"Caf\u00e9");
    EXPECT_STREQ(TUtf8String::FromCStr("ABC").ToWxLower().wc_str(), L"abc");
    EXPECT_EQ(TUtf8String::FromWx(wxString()).GetSize(), 0);
}

// No terminator is added, so the caller's count has to include one. A lone zero byte ends up as
// size 0 here, whereas FromRange keeps it as size 1.
TEST(TUtf8String, AssignBytesTakesCountAsGiven) {
    TUtf8String s;
    s.AssignBytes("ab\0", 3);
    EXPECT_EQ(s.GetSize(), 3);
    EXPECT_STREQ(s.c_str(), "ab");
    s.AssignBytes("", 1);
    EXPECT_EQ(s.GetSize(), 0);
    s.AssignBytes(nullptr, 3);
    EXPECT_EQ(s.GetSize(), 0);
}

// A failed conversion leaves the output untouched, so a caller can preset a default.
TEST(TUtf8String, ToDoubleLeavesValueWhenEmpty) {
    double value = 7.0;
    EXPECT_FALSE(TUtf8String().ToDouble(value));
    EXPECT_EQ(value, 7.0);
    EXPECT_TRUE(TUtf8String::FromCStr("2.5").ToDouble(value));
    EXPECT_EQ(value, 2.5);
}

// Short texts live inside the string, longer ones in a heap block: every
// operation must give the same result on both sides of that boundary and
// when a string changes from one form to the other.
TEST(TUtf8String, TextsAroundTheInlineCapacityBehaveAlike) {
    const std::string shortText = "ab", longText = "a text well beyond any inline room";
    for (size_t length = 12; length <= 18; ++length) {
        std::string text(length, 'x');
        // Makes the first byte differ from the x's, 'm' for length 12 up to 's' for 18, so a copy
        // that starts one byte off is noticed.
        text[0] = static_cast<char>('a' + length % 26);
        SCOPED_TRACE(length);
        TUtf8String s = TUtf8String::FromCStr(text.c_str());
        EXPECT_EQ(s.GetSize(), static_cast<int64_t>(length + 1));
        EXPECT_EQ(s.ToStdString(), text + '\0');
        EXPECT_TRUE(s.HasText());

        TUtf8String copy(s);
        EXPECT_TRUE(copy.Equals(s));
        EXPECT_EQ(copy.Compare(s), 0);
        EXPECT_NE(copy.c_str(), s.c_str());
        // Each target goes from short or long text to the tested length and back, so storage is
        // both taken up and given up by assignment.
        for (const std::string& before : {shortText, longText}) {
            TUtf8String target = TUtf8String::FromCStr(before.c_str());
            target.Assign(s);
            EXPECT_STREQ(target.c_str(), text.c_str()) << "over " << before;
            target.AssignCStr(before.c_str());
            EXPECT_STREQ(target.c_str(), before.c_str()) << "back to " << before;
        }

        TUtf8String moved;
        moved.MoveFrom(copy);
        EXPECT_FALSE(copy.HasText());
        EXPECT_STREQ(copy.c_str(), "");
        EXPECT_STREQ(moved.c_str(), text.c_str());

        // A tail of its own text, then the whole text again through Data().
        moved.AssignRange(moved.c_str() + 1, moved.c_str() + length);
        // Source and destination overlap by all but one byte. The size falls from length + 1 to
        // length, so at the boundary the string also changes its form while reading from itself.
        EXPECT_STREQ(moved.c_str(), text.c_str() + 1);
        moved.Resize(static_cast<int64_t>(length + 1));
        std::memcpy(moved.Data(), text.c_str(), length + 1);
        EXPECT_TRUE(moved.Equals(s));
        EXPECT_TRUE(moved.EqualsCStr(text.c_str()));
        EXPECT_TRUE(moved.EqualsWx(W(text.c_str())));
    }
}

TEST(TUtf8String, InlineTextsKeepInnerZeroBytesOfTheirSize) {
    const char bytes[] = {'a', 0, 'b', 0};
    TUtf8String s = TUtf8String::FromRange(bytes, bytes + 4);
    TUtf8String copy(s);
    ASSERT_EQ(copy.GetSize(), 4);
    EXPECT_EQ(copy.ToStdString(), std::string(bytes, 4));
}

// Short texts are gathered by loads that overlap: each length must come out
// byte for byte, from a range that ends where its memory ends (a load past it
// would be caught by the sanitizer build), with or without its terminator.
TEST(TUtf8String, EveryInlineLengthIsCopiedExactlyFromTheEndOfItsMemory) {
    for (size_t length = 1; length <= 15; ++length) {
        SCOPED_TRACE(length);
        std::unique_ptr<char[]> bytes(new char[length]);
        // Values run from 0x81 to 0xE3 at index 14 in steps of 7, so no two are alike and a
        // misplaced byte shows up.
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>(0x81 + i * 7); // no zero byte, high bits set
        // At 15 bytes an added terminator would make 16, beyond the sizes covered here.
        if (length < 15) {
            TUtf8String s = TUtf8String::FromRange(bytes.get(), bytes.get() + length);
            EXPECT_EQ(s.ToStdString(), std::string(bytes.get(), length) + '\0') << "terminator added";
        }
        // For length 1 this leaves just the zero byte, which must still come back as one byte and
        // not as an empty string.
        bytes[length - 1] = 0;
        TUtf8String s = TUtf8String::FromRange(bytes.get(), bytes.get() + length);
        EXPECT_EQ(s.ToStdString(), std::string(bytes.get(), length)) << "terminator kept";
    }
}

} // namespace
