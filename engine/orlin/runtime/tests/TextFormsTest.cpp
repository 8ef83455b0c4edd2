// The text forms of values byte for byte, and formats that could read past
// their one argument turned away.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/RuntimeTypeRecords.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/TextForms.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace {

// Pins down the exact bytes of the text forms. Most forms return a script text that the caller
// must release, so their results go through Taken, which copies the content before releasing it;
// TextValue gives an ordinary string and is compared directly. Expected texts are literals, or
// come from snprintf where the form has to agree with the C library or contains an address. A
// format that does not suit its value gives an empty text instead of a failure.
std::string Taken(std::string* text) {
    std::string copy = *text;
    ScriptTextRelease(text);
    return copy;
}

TEST(TextForms, NumbersWithoutFormat) {
    // The smallest int has no positive counterpart, so a form that negates first and then prints
    // digits would overflow here.
    EXPECT_EQ(Taken(TextForms::Int(INT_MIN)), "-2147483648");
    EXPECT_EQ(Taken(TextForms::Int(0)), "0");
    EXPECT_EQ(Taken(TextForms::Long(LLONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(Taken(TextForms::Float(0.1f)), "0.1");
    EXPECT_EQ(Taken(TextForms::Double(1e20)), "1e+20");
    EXPECT_EQ(Taken(TextForms::Bool(1)), "true");
    EXPECT_EQ(Taken(TextForms::Bool(0)), "false");
    // The byte is read as signed: 200 - 256 = -56.
    EXPECT_EQ(Taken(TextForms::Byte(200)), "-56");
    EXPECT_EQ(Taken(TextForms::Char(0x20AC)), "\xE2\x82\xAC");
    EXPECT_EQ(Taken(TextForms::Char('A')), "A");
    // One past the last code point, U+10FFFF, gives the replacement character U+FFFD in UTF-8.
    EXPECT_EQ(Taken(TextForms::Char(0x110000)), "\xEF\xBF\xBD") << "beyond Unicode";
}

// A float's and a double's text is the C library's "%g" of the value, at
// every switch between the plain and the exponent form, in its rounding
// and for the values that are no number.
TEST(TextForms, FloatsAndDoublesReadAsTheirGeneralForm) {
    // "%g" keeps six significant digits and picks the exponent form by the rounded value: 999999.0
    // stays 999999, but 999999.5 rounds up to 1e+06. At the small end 1e-4 is still 0.0001, while
    // 9.9999e-5 becomes 9.9999e-05.
    const double values[] = {0.0,     -0.0,        1.0,          -2.5,     0.1,      1.0 / 3.0, 1e-4,
                             9.9999e-5, 123456.0,  999999.0,     999999.5, 1234567.0, 1e15,      1e-300,
                             4.9e-324, 1.7976931348623157e308, 2.0 / 3.0 * 1e-7, 100000.0, 99999.95,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%g", value);
        EXPECT_EQ(Taken(TextForms::Double(value)), expected) << value;
        // The value is narrowed before it is printed, because the text must be that of the float:
        // 4.9e-324 is 0 by then.
        std::snprintf(expected, sizeof expected, "%g", static_cast<double>(static_cast<float>(value)));
        EXPECT_EQ(Taken(TextForms::Float(static_cast<float>(value))), expected) << value;
    }
}

TEST(TextForms, FormatsSeeTheValueAtTheirOwnWidth) {
    // "%ld" sees the int's 32 bits without sign extension, so -1 reads as 4294967295, while "%d"
    // gives -1. "%%" takes no argument and may stand beside the one conversion, but a format with
    // no conversion at all gives an empty text.
    const struct {
        const char* format;
        int32_t value;
        const char* expected;
    } kInts[] = {
        {"%ld", -1, "4294967295"}, {"%d", -1, "-1"}, {"%x", 255, "ff"}, {"[%05d]", 42, "[00042]"},
        {"100%% %u", 7, "100% 7"},
        // Formats that would read another argument, or a pointer, are no form.
        {"%s", 1, ""}, {"%d %d", 1, ""}, {"%n", 1, ""}, {"%*d", 1, ""}, {"%f", 1, ""}, {"plain", 1, ""},
    };
    for (const auto& c : kInts) {
        SCOPED_TRACE(c.format);
        const std::string format = c.format;
        EXPECT_EQ(Taken(TextForms::IntFormatted(c.value, &format)), c.expected);
    }
    const std::string wide = "%lld";
    EXPECT_EQ(Taken(TextForms::LongFormatted(-5, &wide)), "-5");
    const std::string hex = "%lx";
    EXPECT_EQ(Taken(TextForms::LongFormatted(-1, &hex)), "ffffffffffffffff");
    const std::string fixed = "%.2f";
    EXPECT_EQ(Taken(TextForms::FloatFormatted(2.5f, &fixed)), "2.50");
    EXPECT_EQ(Taken(TextForms::FloatFormatted(2.5f, &hex)), "") << "an integer conversion for a float";
    const std::string longDouble = "%Lf";
    // "%Lf" would read a long double, which is not what is passed.
    EXPECT_EQ(Taken(TextForms::FloatFormatted(2.5f, &longDouble)), "");
    const std::string byte = "%u";
    // 200 is -56 as a signed byte, and 2^32 - 56 = 4294967240.
    EXPECT_EQ(Taken(TextForms::ByteFormatted(200, &byte)), "4294967240") << "sign-extended, passed unsigned";
}

TEST(TextForms, FormattedTextIsCutToItsBuffer) {
    const std::string padded = "%40f";
    // 29 of the 40 characters remain, and 20 of the 30 below: the float and int forms have
    // different limits.
    EXPECT_EQ(Taken(TextForms::FloatFormatted(1.0f, &padded)).size(), 29u);
    const std::string intPadded = "%30d";
    EXPECT_EQ(Taken(TextForms::IntFormatted(1, &intPadded)).size(), 20u);
}

TEST(TextForms, ValueStructs) {
    const float v2[] = {0.5f, 1e20f};
    EXPECT_EQ(Taken(TextForms::Vec2(v2)), "(0.5,1e+20)");
    // Serves both forms, so Vec3 has to stop before the -4.
    const float v4[] = {1, 2, 3, -4};
    EXPECT_EQ(Taken(TextForms::Vec3(v4)), "(1,2,3)");
    EXPECT_EQ(Taken(TextForms::Vec4(v4)), "(1,2,3,-4)");
    // One array serves three forms, which print two, three and four of its numbers.
    const int32_t p[] = {3, -5, 1, 1};
    EXPECT_EQ(Taken(TextForms::Point(p)), "(3,-5)");
    EXPECT_EQ(Taken(TextForms::Range(p)), "(3,-5,1)") << "without the exclusive flag";
    EXPECT_EQ(Taken(TextForms::Rect(p)), "(3,-5,1,1)");
}

TEST(TextForms, TextValuesEscapeBackslashesThenApostrophes) {
    // The order matters: with apostrophes escaped first, the backslash added to It's would itself
    // be doubled in the second step.
    EXPECT_EQ(TextForms::TextValue(U"It's", U"a\\b", 2), "{text='It\\'s',sound='a\\\\b',language=2}");
    EXPECT_EQ(TextForms::TextValue(U"\u00e9", U"", 0), "{text='\xC3\xA9',sound='',language=0}");
}

TEST(TextForms, ObjectsByClassNameAndAddress) {
    EXPECT_EQ(Taken(TextForms::Object(nullptr)), "{object:null}");
    ClassDef owner;
    owner.name = InternSymbol("Garden");
    RTObjectLocator locator;
    locator.owner = &owner;
    void* table[2] = {&locator, nullptr};
    // The object's first word points at table[1], so the locator is found in the slot just before
    // the table it uses.
    struct {
        void** table;
        uint64_t count;
    } object{&table[1], 1};
    char expected[64];
    // Only the low 32 bits of the address are printed, hence the cast to unsigned.
    std::snprintf(expected, sizeof expected, "{Garden:%x}", static_cast<unsigned>(reinterpret_cast<uintptr_t>(&object)));
    EXPECT_EQ(Taken(TextForms::Object(&object)), expected);
    locator.offset = 100;
    std::snprintf(expected, sizeof expected, "{object:%x}", static_cast<unsigned>(reinterpret_cast<uintptr_t>(&object)));
    EXPECT_EQ(Taken(TextForms::Object(&object)), expected) << "a part far inside the object names no class";
    EXPECT_EQ(Taken(TextForms::Pointer(reinterpret_cast<void*>(0xABCDEF))), "abcdef");
}

} // namespace
