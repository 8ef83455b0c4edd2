/*
 * Pins down the string class's own printf-like formatting, which differs from the C library's in
 * padding, precision and floats, together with number conversion, replacing, trimming, lowering
 * and adding single characters. Most cases compare a finished wide string with a literal, so
 * expectations that look odd beside C's printf are the behaviour callers get. Several tests keep a
 * second copy of a string and check that changing the first leaves it alone.
 */
#include "platform/StringFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Takes the expected text first. The formatted temporary lives until the comparison is done, so
// the pointer from wc_str() stays valid, and a message can be streamed after the macro.
#define EXPECT_FORMAT(expected, ...) EXPECT_STREQ(wxString::Format(__VA_ARGS__).wc_str(), expected)

TEST(Format, IntegersPadInFrontWithZeroBeforeSign) {
    // Padding goes in front of the finished text, sign included: -42 in width 5 with zeros is
    // "00-42", not "-0042". The minus flag does not move the padding to the right.
    EXPECT_FORMAT(L"-42|   42|00-42|   42", L"%d|%5d|%05d|%-5d", -42, 42, -42, 42);
    // A plus flag and a precision leave integers unchanged.
    EXPECT_FORMAT(L"5", L"%+d", 5);
    EXPECT_FORMAT(L"5", L"%.3d", 5);
    EXPECT_FORMAT(L"0", L"%i", 0);
}

TEST(Format, UnsignedConversionsAlwaysPadWithZeros) {
    EXPECT_FORMAT(L"ff", L"%x", 255);
    EXPECT_FORMAT(L"FF", L"%X", 255);
    // Hex and unsigned numbers fill their width with zeros even without the 0 flag, unlike %5d
    // above.
    EXPECT_FORMAT(L"00ff", L"%4x", 255);
    EXPECT_FORMAT(L"00042", L"%5u", 42);
    EXPECT_FORMAT(L"10", L"%o", 8);
    EXPECT_FORMAT(L"4294967295", L"%u", -1);
    EXPECT_FORMAT(L"ff", L"%p", reinterpret_cast<void*>(uintptr_t{255}));
}

TEST(Format, SixtyFourBitModifiers) {
    EXPECT_FORMAT(L"1099511627776", L"%ld", int64_t{1099511627776});
    EXPECT_FORMAT(L"1099511627776", L"%I64d", int64_t{1099511627776});
    EXPECT_FORMAT(L"1099511627776", L"%lld", int64_t{1099511627776});
    EXPECT_FORMAT(L"-9223372036854775808", L"%ld", INT64_MIN);
    EXPECT_FORMAT(L"18446744073709551615", L"%lu", UINT64_MAX);
    // The h modifier must not upset the reading of arguments: %s still finds its text after %hd.
    EXPECT_FORMAT(L"7|x", L"%hd|%s", 7, L"x");
}

TEST(Format, PlainDReadsOnlyAnInt) {
    // The second argument must still be found after an int-sized first one.
    EXPECT_FORMAT(L"1 2", L"%d %d", 1, 2);
}

TEST(Format, StringsAndCharacters) {
    EXPECT_FORMAT(L"NULL", L"%s", static_cast<const wchar_t*>(nullptr));
    EXPECT_FORMAT(L"    ab", L"%6s", L"ab");
    EXPECT_FORMAT(L"0000ab", L"%06s", L"ab");
    // Precision does not cut a string, and in the cases below a width has no effect on %c or %%.
    EXPECT_FORMAT(L"abc", L"%.1s", L"abc");
    EXPECT_FORMAT(L"A", L"%c", 'A');
    EXPECT_FORMAT(L"A", L"%3c", 'A');
    EXPECT_FORMAT(L"%|%", L"%%|%5%");
    EXPECT_FORMAT(L"\u00e9t\u00e9", L"%s", L"\u00e9t\u00e9");
}

// Text between directives is copied in runs of a bounded buffer: runs of
// every length around the buffer's size come out whole.
TEST(Format, LongLiteralRunsComeOutWhole) {
    for (size_t length : {0u, 1u, 126u, 127u, 128u, 255u, 300u}) {
        const std::wstring run(length, L'r');
        // The run ends once at a conversion, once at an escaped percent sign and once at the end
        // of the format, so each way out of the copying is tried at every length.
        const std::wstring format = run + L"%s" + run + L"%%" + run;
        const std::wstring expected = run + L"x" + run + L"%" + run;
        EXPECT_EQ(std::wstring(wxString::Format(format.c_str(), L"x").wc_str()), expected) << length;
    }
}

TEST(Format, ZeroPrecisionBeforeHexConversionStaysAPrecision) {
    // The 0 after the dot is the precision and x the conversion; %s finding "a" shows that exactly
    // one argument was used.
    EXPECT_FORMAT(L"ff|a", L"%.0x|%s", 255, L"a");
}

TEST(Format, UnsupportedConversionsPrintNothingAndTakeNoArgument) {
    // As %e takes no argument, the 7 is still there for %d. In the next case the star ends the
    // directive, so the d after it is plain text and the 5 is never read.
    EXPECT_FORMAT(L"|7", L"%e|%d", 7);
    EXPECT_FORMAT(L"d", L"%*d", 5);
    EXPECT_FORMAT(L"50", L"50%");
    EXPECT_FORMAT(L"a", L"a%05.2l");
}

struct FormattedFloatCase {
    const wchar_t* format;
    double value;
    const wchar_t* expected;
};

TEST(Format, FloatsCutNotRoundedWithOwnDefaultPlaces) {
    // Digits past the last place are dropped: 99.9 without places is 99. With no precision given,
    // these values keep one or two decimals when that is enough and otherwise show six, so 1.203
    // becomes 1.203000. Zero is a bare 0 without sign or places, even for %.2f, and # adds only
    // the point; 1e-7 is not zero and gives 0.0.
    const FormattedFloatCase cases[] = {
        {L"%f", 1.5, L"1.5"},
        {L"%f", 2.0, L"2.0"},
        {L"%f", 10.75, L"10.75"},
        {L"%f", 0.05, L"0.05"},
        {L"%f", 1e-7, L"0.0"},
        {L"%f", 1.203, L"1.203000"},
        {L"%f", 0.999, L"0.999000"},
        {L"%g", 1.5, L"1.5"},
        {L"%g", 1.203, L"1.203000"},
        {L"%.2f", 2.675, L"2.67"},
        {L"%.2f", 0.0, L"0"},
        {L"%#f", 0.0, L"0."},
        {L"%.0f", 99.9, L"99"},
        {L"%#.0f", 100.0, L"100."},
        {L"%.2f", 5.0, L"5.00"},
        {L"%.3f", 12.3456789, L"12.345"},
        {L"%6f", 7.0, L"   7.0"},
        {L"x=%+f", 2.5, L"x=+2.5"},
        {L"%+f", -2.5, L"-2.5"},
        {L"%+f", 0.0, L"0"},
        {L"%08.2f", -1.5, L"000-1.50"},
        {L"%f", 3.14159265, L"3.141592"},
        {L"%f", -0.0, L"0"},
        {L"%.12f", 0.5, L"0.500000000000"},
    };
    for (const FormattedFloatCase& c : cases)
        EXPECT_FORMAT(c.expected, c.format, c.value) << c.format << " " << c.value;
}

TEST(Format, FloatsBeyondSixtyFourBitsKeepTheirDigits) {
    // The C library's exact "%.0f" is the reference for the integer digits.
    for (double value : {18446744073709551616.0, 1180591620717411303424.0, 1e300, DBL_MAX}) {
        // DBL_MAX has 309 integer digits, so the whole number and its terminator fit.
        char reference[400];
        std::snprintf(reference, sizeof reference, "%.0f", value);
        std::string expected = std::string(reference) + ".0";
        EXPECT_EQ(wxString::Format(L"%f", value).ToUtf8(), expected) << reference;
    }
}

TEST(Format, NonFiniteFloatsDoNotCrash) {
    EXPECT_FORMAT(L"inf", L"%f", 1.0 / 0.0);
    EXPECT_FORMAT(L"-inf", L"%f", -1.0 / 0.0);
}

TEST(Format, NumberToTextFunctions) {
    int i = -3;
    unsigned int u = 3;
    int64_t l = -1099511627776;
    uint64_t ul = UINT64_MAX;
    EXPECT_STREQ(IntToString(i).wc_str(), L"-3");
    EXPECT_STREQ(UIntToString(u).wc_str(), L"3");
    EXPECT_STREQ(LongToString(l).wc_str(), L"-1099511627776");
    EXPECT_STREQ(ULongToString(ul).wc_str(), L"18446744073709551615");
    EXPECT_STREQ(LongLongToString(l).wc_str(), L"-1099511627776");
}

TEST(FormatAppend, AppendsToTargetAndReturnsLength) {
    wxString target(L"x=");
    TFormatSpec spec;
    spec.width = 4;
    spec.zeroPad = true;
    // Width 4 with zeros turns -5 into "00-5". The null spec then adds a plain 12, and the null
    // text adds NULL, all behind the "x=" already there.
    FormatAppendSigned(target, &spec, -5);
    FormatAppendUnsigned(target, nullptr, 12);
    FormatAppendText(target, nullptr, nullptr);
    EXPECT_STREQ(target.wc_str(), L"x=00-512NULL");
}

struct ReplaceCase {
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    bool all;
    int count;
    const wchar_t* result;
};

TEST(Replace, NeverSearchesInsertedText) {
    // Searching goes on behind the inserted text. "aaaa" has two matches of "aa" and ends as "aa",
    // which is not reduced again, and replacing "a" by "aa" comes to an end. An empty search text
    // matches nothing.
    const ReplaceCase cases[] = {
        {L"abcb", L"b", L"xy", true, 2, L"axycxy"},
        {L"abcb", L"b", L"xy", false, 1, L"axycb"},
        {L"abcb", L"", L"xy", true, 0, L"abcb"},
        {L"aaaa", L"aa", L"a", true, 2, L"aa"},
        {L"a", L"a", L"aa", true, 1, L"aa"},
        {L"abc", L"x", L"y", true, 0, L"abc"},
        {L"", L"a", L"b", true, 0, L""},
    };
    for (const ReplaceCase& c : cases) {
        wxString text(c.text);
        EXPECT_EQ(text.Replace(wxString(c.from), wxString(c.to), c.all), c.count) << c.text;
        EXPECT_STREQ(text.wc_str(), c.result) << c.text;
    }
}

TEST(Replace, ReplaceAllFromStartPosition) {
    wxString text(L"a.b.c");
    wxString other = text;
    // The dots stand at 1 and 3, so a start at 2 reaches only the second. A start at 5, the length
    // of the text, finds nothing and is allowed.
    EXPECT_EQ(text.ReplaceAll(wxString(L"."), wxString(L"/"), 2), 1);
    EXPECT_STREQ(text.wc_str(), L"a.b/c");
    EXPECT_EQ(text.ReplaceAll(wxString(L"."), wxString(L"/"), 5), 0);
    EXPECT_STREQ(other.wc_str(), L"a.b.c");
}

TEST(Trim, RemovesOnlyTheFourBlanks) {
    // Blank, tab, carriage return and newline are removed at both ends; the vertical tab stays,
    // and so do blanks inside the text.
    const wchar_t* cases[][2] = {
        {L" \t a b \r\n", L"a b"}, {L"\t\t", L""}, {L"\va\v", L"\va\v"}, {L"", L""}, {L"x", L"x"},
    };
    for (auto& c : cases) {
        wxString text(c[0]);
        EXPECT_STREQ(text.Trim().wc_str(), c[1]);
    }
}

TEST(MakeLower, LowersInPlaceWithoutTouchingOtherOwner) {
    wxString text(L"AbC");
    wxString other = text;
    text.MakeLower();
    EXPECT_STREQ(text.wc_str(), L"abc");
    // The copy was made before the change and must keep its capitals.
    EXPECT_STREQ(other.wc_str(), L"AbC");
}

TEST(SingleCharacters, AppendAndPrepend) {
    wxString text(L"ab");
    EXPECT_STREQ(wxString::AppendWChar(text, L'c').wc_str(), L"abc");
    EXPECT_STREQ(PrependWChar(L'"', text).wc_str(), L"\"ab");
    // Both functions return a new string and leave their argument as it was.
    EXPECT_STREQ(text.wc_str(), L"ab");
}

} // namespace
