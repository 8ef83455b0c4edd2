/*
 * Checks the UTF-8 encoder and decoder, both as raw calls on caller-supplied buffers and through
 * the wxString methods. Fixed tables pin single cases, while generated texts are compared with a
 * plain second encoder kept here as the measure. Decoding is checked against that measure in a
 * round trip: its bytes are decoded, encoded again and must come out the same. Decoded text holds
 * a character above U+FFFF as a surrogate pair, yet the encoder also takes it as one unit, so
 * these tests need a wchar_t wider than 16 bits.
 */
#include "platform/Utf8.h"

#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies Len() units instead of reading up to the terminator, so a zero inside the text stays
// visible to the comparison.
std::vector<int32_t> Decode(const std::string& bytes) {
    wxString text = wxString::FromStdString(bytes);
    return std::vector<int32_t>(text.wc_str(), text.wc_str() + text.Len());
}

std::string Encode(const std::vector<int32_t>& units) {
    std::vector<wchar_t> wide(units.begin(), units.end());
    // The terminator is left out of the length passed below. ToUtf8 stops at the first zero unit,
    // so units given to this helper must not hold one if the whole text is to be compared.
    wide.push_back(0);
    return wxString(wide.data(), units.size()).ToUtf8();
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<int32_t> units;
};

TEST(DecodeUtf8, DropsInvalidBytesAndKeepsTheRest) {
    // A broken sequence loses its lead and the continuation bytes that did match, and reading
    // resumes at the byte that broke it: E2 82 41 gives just 0x41. The pair follows from U+1F600:
    // less 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D and lower ten 0x200 give
    // DE00. The inner zero needs the explicit length 3, as a plain literal would end at it.
    const DecodeCase cases[] = {
        {"four-byte to surrogate pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"two-byte", "\xC3\xA9", {0xE9}},
        {"cut-off lead at end", "\xC3", {}},
        {"lead before ASCII", "\xC3\x41", {0x41}},
        {"overlong two-byte", "\xC0\x80", {}},
        {"overlong three-byte", "\xE0\x80\x80", {}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {}},
        {"stray continuation", "\x80\x41", {0x41}},
        {"surrogate value kept", "\xED\xA0\x80", {0xD800}},
        {"bad second continuation", "\xE2\x82\x41", {0x41}},
        {"inner zero byte", std::string("a\0b", 3), {0x61, 0, 0x62}},
        {"not a lead byte", "\xFF\x41\xF5", {0x41}},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.units) << c.name;
}

struct EncodeCase {
    const char* name;
    std::vector<int32_t> units;
    std::string bytes;
};

TEST(EncodeUtf8, JoinsPairsAndSkipsStraySurrogates) {
    // The first two rows reach the same four bytes from a pair and from one wide unit. A stray
    // half costs only itself, so the letter after a lone high surrogate is still written.
    const EncodeCase cases[] = {
        {"surrogate pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {"single unit above U+FFFF", {0x1F600, 0x41}, "\xF0\x9F\x98\x80\x41"},
        {"lone high surrogate", {0xD800, 0x41}, "A"},
        {"lone low surrogate", {0xDC00}, ""},
        {"high surrogate at end", {0x41, 0xDBFF}, "A"},
        {"beyond U+10FFFF", {0x110000, 0x41}, "A"},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(Encode(c.units), c.bytes) << c.name;
}

TEST(EncodeUtf8, CountsBytesPerRangeBoundary) {
    // These are the last and first values on each side of a length change. With a null buffer of
    // size 0 the encoder only counts, so no -1 for lack of room comes back.
    const wchar_t units[] = {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF};
    const int expected[] = {1, 2, 2, 3, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(EncodeUtf8(&units[i], 1, nullptr, 0), expected[i]) << i;
}

TEST(EncodeUtf8, TooSmallBufferGivesMinusOneAndKeepsWhatFitted) {
    const wchar_t euro = 0x20AC;
    char two[2] = {'x', 'x'};
    // U+20AC takes three bytes, so a buffer of two cannot hold it.
    EXPECT_EQ(EncodeUtf8(&euro, 1, two, 2), -1);
    // One byte for the letter and three for the euro sign make four, one more than there is room
    // for. The result is -1 although the letter was already written, so -1 does not mean an
    // untouched buffer.
    const wchar_t text[] = {L'a', 0x20AC};
    char three[3] = {};
    EXPECT_EQ(EncodeUtf8(text, 2, three, 3), -1);
    EXPECT_EQ(three[0], 'a');
}

// The encoding as the standard describes it, one unit at a time: pairs
// joined, stray surrogates and values beyond U+10FFFF dropped.
std::string ReferenceUtf8(const std::vector<int32_t>& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        // The unsigned cast turns -1 into 0xFFFFFFFF, which the upper limit below then drops like
        // any other value that is too large.
        uint32_t cp = static_cast<uint32_t>(units[i]);
        const bool high = cp >= 0xD800 && cp <= 0xDBFF;
        // The bound is tested before the next unit is read. Taking a pair also advances i, or the
        // low half would be visited again as a stray. For D83D DE00 the sum is 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(units[++i]) - 0xDC00);
        else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            continue;
        // The shifts bind tighter than & and |, so each byte is its marker plus six bits, with the
        // top bits in the lead. For 0x20AC that is E0|2, 80|02 and 80|2C, giving E2 82 AC.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Runs of ASCII with one other unit (or a pair) at every position, so that
// it falls inside, at the edge of and after each run the encoder copies whole.
std::vector<std::vector<int32_t>> MixedTexts() {
    // Nine inserts at 41 positions make 369 texts. They mix units that are encoded, units that are
    // dropped and both sides of the ASCII limit, 0x7F and 0x80. None is zero, since the string
    // calls under test stop there.
    const std::vector<int32_t> others[] = {{0xE9},     {0x20AC}, {0xD83D, 0xDE00}, {0xD800}, {0xDC00},
                                           {0x110000}, {-1},     {0x7F},           {0x80}};
    std::vector<std::vector<int32_t>> texts;
    for (const auto& other : others)
        for (size_t at = 0; at <= 40; ++at) {
            std::vector<int32_t> text(40, 'a');
            // Position 40 is the end of the run, so the insert also comes up as the last thing in
            // the text, where a high surrogate has no unit after it.
            text.insert(text.begin() + static_cast<long>(at), other.begin(), other.end());
            texts.push_back(text);
        }
    return texts;
}

// Into a buffer and into a string of its own (which copies the ASCII first
// and measures only the rest).
TEST(EncodeUtf8, MatchesTheReferenceAroundAsciiRuns) {
    for (const auto& units : MixedTexts()) {
        ASSERT_EQ(Encode(units), ReferenceUtf8(units));
        // ToUtf8FromPtr gets no length, so it needs the terminator that c_str() supplies.
        const std::wstring text(units.begin(), units.end());
        ASSERT_EQ(wxString::ToUtf8FromPtr(text.c_str()), ReferenceUtf8(units));
    }
    EXPECT_EQ(wxString::ToUtf8FromPtr(L""), "");
    EXPECT_EQ(wxString::ToUtf8FromPtr(L"ab\xD800"), "ab") << "a stray surrogate after ASCII";
}

// The reference's bytes decode to its units less those it dropped, and a bad
// byte anywhere in a run drops only itself.
TEST(DecodeUtf8, MatchesTheReferenceAroundAsciiRuns) {
    for (const auto& units : MixedTexts()) {
        const std::string bytes = ReferenceUtf8(units);
        // Bytes are compared and not units, because the dropped units are missing from the bytes
        // and could never come back.
        ASSERT_EQ(Encode(Decode(bytes)), bytes);
    }
    // The last two are sequences cut short. Inside the run a letter interrupts them, and at
    // position 40 the input ends instead.
    for (const char* bad : {"\xFF", "\x80", "\xE2\x82", "\xF0\x9F\x98"})
        for (size_t at = 0; at <= 40; ++at) {
            std::string bytes(40, 'a');
            bytes.insert(at, bad);
            ASSERT_EQ(Decode(bytes), std::vector<int32_t>(40, 'a')) << at;
        }
}

// Every piece holds whole characters, and the pieces join to the whole text.
TEST(EncodeUtf8Partly, PiecesOfAnySizeJoinToTheWholeText) {
    for (const auto& units : MixedTexts()) {
        const std::vector<wchar_t> wide(units.begin(), units.end());
        const std::string expected = ReferenceUtf8(units);
        // Four is the smallest usable size: a character can take four bytes, and a smaller piece
        // could never take it in.
        for (size_t size : {4u, 5u, 15u, 16u, 17u, 33u}) {
            std::string joined;
            size_t done = 0;
            while (done < wide.size()) {
                std::string piece(size, '\0');
                const size_t before = done;
                piece.resize(EncodeUtf8Partly(wide.data(), wide.size(), done, piece.data(), size));
                // Stops the test if done stands still, as the loop would otherwise never end.
                // Progress is measured in units, since a dropped unit is consumed without giving a
                // byte.
                ASSERT_GT(done, before) << "no progress with a piece of " << size;
                // Encodes just the units this call consumed. If a call stopped between the halves
                // of a pair, the reference would drop both halves as strays and the joined text
                // would come out short.
                ASSERT_EQ(ReferenceUtf8(std::vector<int32_t>(units.begin() + static_cast<long>(before),
                                                             units.begin() + static_cast<long>(done))),
                          piece);
                joined += piece;
            }
            ASSERT_EQ(joined, expected) << "pieces of " << size;
        }
    }
}

TEST(EncodeUtf8Partly, KeepsACharacterThatDoesNotFitForTheNextCall) {
    // The letter leaves three free bytes and the pair needs four, so the first call stops after
    // one unit and reports success, not -1. The second call resumes at done and writes from the
    // start of the buffer again.
    const wchar_t text[] = {L'a', 0xD83D, 0xDE00};
    char bytes[4] = {};
    size_t done = 0;
    EXPECT_EQ(EncodeUtf8Partly(text, 3, done, bytes, 4), 1u);
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(EncodeUtf8Partly(text, 3, done, bytes, 4), 4u);
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(std::string(bytes, 4), "\xF0\x9F\x98\x80");
}

TEST(DecodeUtf8, CountsAndWritesIntoBuffer) {
    // Five bytes give three units: the letter and the two halves of a pair.
    const char bytes[] = "a\xF0\x9F\x98\x80";
    EXPECT_EQ(DecodeUtf8(bytes, 5, nullptr, 0), 3);
    wchar_t units[3] = {};
    EXPECT_EQ(DecodeUtf8(bytes, 5, units, 3), 3);
    EXPECT_EQ(units[1], 0xD83D);
    wchar_t two[2] = {};
    EXPECT_EQ(DecodeUtf8(bytes, 5, two, 2), -1); // the pair does not fit
    wchar_t one[1] = {};
    EXPECT_EQ(DecodeUtf8("ab", 2, one, 1), -1); // full with bytes left
    // Forty letters, so the limit is also tried on a long ASCII run: 39 places fail and exactly 40
    // succeed.
    const std::string ascii(40, 'a');
    std::vector<wchar_t> wide(40);
    EXPECT_EQ(DecodeUtf8(ascii.data(), 40, wide.data(), 39), -1);
    EXPECT_EQ(DecodeUtf8(ascii.data(), 40, wide.data(), 40), 40);
    EXPECT_EQ(wide.back(), L'a');
    // Empty input gives 0, which is distinct from the -1 for a buffer that is too small.
    EXPECT_EQ(DecodeUtf8("", 0, one, 1), 0);
}

TEST(DecodeUtf8Char, StepsThroughOneCharacter) {
    // The lead byte is passed by value, so pos starts at the byte after it and the array holds
    // only the continuation bytes.
    const char euro[] = "\x82\xAC";
    const char* pos = euro;
    EXPECT_EQ(DecodeUtf8Char(0xE2, pos, euro + 2), 0x20AC);
    EXPECT_EQ(pos, euro + 2);
    pos = euro;
    EXPECT_EQ(DecodeUtf8Char(0xE2, pos, euro + 1), -1); // cut off
    const char bad[] = "\x82\x41";
    pos = bad;
    EXPECT_EQ(DecodeUtf8Char(0xE2, pos, bad + 2), -1);
    // The 0x41 that broke the sequence is left unread, so a caller can take it as a character of
    // its own.
    EXPECT_EQ(pos, bad + 1); // past the one continuation byte read
    const char overlong[] = "\x80";
    pos = overlong;
    // C0 80 would spell zero in two bytes; it is refused, so it cannot pass for a real zero.
    EXPECT_EQ(DecodeUtf8Char(0xC0, pos, overlong + 1), -1);
}

// Bytes that cannot start a character, such as 0x80, 0xC0 and 0xFF, count as length 1, so a caller
// stepping by this length still moves forward.
TEST(Utf8LeadByteLength, ByLeadByteTable) {
    const unsigned char bytes[] = {0x41, 0xC3, 0xE2, 0xF0, 0x80, 0xC0, 0xFF};
    const int lengths[] = {1, 2, 3, 4, 1, 1, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Utf8LeadByteLength(bytes[i]), lengths[i]) << int(bytes[i]);
}

TEST(wxStringUtf8, FromCStrAndFromUtf8HandleNull) {
    EXPECT_TRUE(wxString::FromCStr(nullptr).IsEmpty());
    EXPECT_TRUE(wxString::FromUtf8(nullptr, 4).IsEmpty());
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the \x escape.
    EXPECT_STREQ(wxString::FromCStr("\xFF"
                                    "ab")
                     .wc_str(),
                 L"ab");
    EXPECT_STREQ(wxString::FromUtf8("abcdef", 3).wc_str(), L"abc");
}

// Input without a single decodable character leaves the old text in place, so this call cannot be
// relied on to clear a string.
TEST(wxStringUtf8, AssignUtf8KeepsOldTextWhenNothingDecodes) {
    wxString text = wxString::FromCStr("old");
    text.AssignUtf8("\xFF\xFE", 2);
    EXPECT_STREQ(text.wc_str(), L"old");
    text.AssignUtf8("new", 3);
    EXPECT_STREQ(text.wc_str(), L"new");
}

TEST(wxStringUtf8, AssignUtf8OnSharedStringLeavesOtherOwner) {
    wxString text = wxString::FromCStr("old");
    // The copy is taken before the change, so a write into storage shared by the two would show up
    // in other.
    wxString other = text;
    text.AssignUtf8("\xC3\xA9", 2);
    EXPECT_STREQ(text.wc_str(), L"\u00e9");
    EXPECT_STREQ(other.wc_str(), L"old");
}

TEST(wxStringUtf8, AppendUtf8) {
    wxString text = wxString::FromCStr("a");
    wxString other = text;
    text.AppendUtf8("\xC3\xA9");
    // Null and undecodable input both append nothing.
    text.AppendUtf8(nullptr);
    text.AppendUtf8("\xFF");
    EXPECT_STREQ(text.wc_str(), L"a\u00e9");
    EXPECT_STREQ(other.wc_str(), L"a");
}

// An empty or null source leaves the output as it was, so a caller that reuses one buffer must
// clear it to tell an empty text from the previous one.
TEST(wxStringUtf8, AssignToUtf8KeepsOldBytesWhenEncodingIsEmpty) {
    std::string out = "old";
    wxString::AssignToUtf8(out, L"");
    EXPECT_EQ(out, "old");
    wxString::ToUtf8Into(out, nullptr);
    EXPECT_EQ(out, "old");
    wxString::ToUtf8Into(out, L"\u00e9");
    EXPECT_EQ(out, "\xC3\xA9");
    EXPECT_EQ(wxString::ToUtf8FromPtr(L"x\u20ac"), "x\xE2\x82\xAC");
    wxString text(L"ab");
    EXPECT_EQ(wxString::ToUtf8Ptr(&text), "ab");
    EXPECT_EQ(wxString::ToUtf8(text), "ab");
}

// Though the string is three units long, encoding ends at the first zero.
TEST(wxStringUtf8, ToUtf8EncodesTheCView) {
    const wchar_t units[] = {L'a', 0, L'b'};
    EXPECT_EQ(wxString(units, 3).ToUtf8(), "a");
}

// The old content of the array is replaced. An empty piece between two separators is kept, but a
// separator at the end starts no further piece, hence three and not four.
TEST(SplitUtf8String, DecodesEachPiece) {
    wxArrayString pieces;
    pieces.PushBack(wxString(L"old"));
    SplitUtf8String(pieces, "\xC3\xA9,,b,", ',');
    ASSERT_EQ(pieces.GetCount(), 3u);
    EXPECT_STREQ(pieces[0].wc_str(), L"\u00e9");
    EXPECT_STREQ(pieces[1].wc_str(), L"");
    EXPECT_STREQ(pieces[2].wc_str(), L"b");
}

struct LongCase {
    const char* text;
    int base;
    long value;
    bool ok;
};

TEST(wxStringNumbers, ToLongTable) {
    // A false result still stores the digits read so far: "12abc" gives 12, and text without
    // digits gives 0. Blanks are accepted before the number but not after it, and a number too
    // large is held at LONG_MAX and still counts as success.
    const LongCase cases[] = {
        {"42", 10, 42, true},   {"-7", 10, -7, true}, {"12abc", 10, 12, false},
        {"50%", 10, 50, false}, {"5 ", 10, 5, false}, {"abc", 10, 0, false},
        {"", 10, 0, false},     {"ff", 16, 255, true}, {"0x1F", 16, 31, true},
        {"  5", 10, 5, true},   {"99999999999999999999", 10, LONG_MAX, true},
    };
    for (const LongCase& c : cases) {
        // The preset matches no expected value, so a call that leaves it unwritten is noticed.
        long value = 123;
        EXPECT_EQ(wxString::FromCStr(c.text).ToLong(&value, c.base), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(wxStringNumbers, ToDouble) {
    double value = 9.0;
    EXPECT_TRUE(wxString(L"2.5").ToDouble(&value));
    EXPECT_EQ(value, 2.5);
    // Unlike ToLong, trailing text does not make this a failure. With no number at all the result
    // is false and 0.0 is stored over the old value.
    EXPECT_TRUE(wxString(L"1e3x").ToDouble(value));
    EXPECT_EQ(value, 1000.0);
    EXPECT_FALSE(wxString(L"x").ToDouble(&value));
    EXPECT_EQ(value, 0.0);
}

TEST(wxStringNumbers, AppendDecimal) {
    wxString text(L"n=");
    text.AppendDecimal(0);
    EXPECT_STREQ(text.wc_str(), L"n=0");
    wxString max;
    // The largest 64-bit value, twenty digits, which a signed conversion would get wrong.
    max.AppendDecimal(18446744073709551615ull);
    EXPECT_STREQ(max.wc_str(), L"18446744073709551615");
}

} // namespace
