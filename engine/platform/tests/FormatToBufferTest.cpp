/*
 * Pins down the output of the wide formatter FormatToBuffer, which differs from printf in padding,
 * flags and rounding, and of FormatToUtf8V, which writes bytes directly. FormatInto surrounds a
 * call with guard units, and Text shortens it for cases where only the text matters. The UTF-8
 * tests take FormatToBuffer followed by EncodeUtf8 as their reference, so a change in the wide
 * formatter moves both sides. The last test covers the number scan ScanLong.
 */
#include "platform/FormatToBuffer.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdarg>
#include <cstdint>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
// Defined only where the address sanitizer is on. The two conditions are nested because a compiler
// without __has_feature could not parse a single line that uses it.
#define TES_CAN_WATCH_ALLOCATIONS 1
#endif
#endif

namespace {

// Formats into a buffer of the given capacity, with guard units behind it.
struct Formatted {
    std::wstring text;
    // Units written, without the terminator.
    int64_t result;
    bool guardIntact;
};

template <typename... Args> Formatted FormatInto(uint64_t capacity, const wchar_t* format, Args... args) {
    // The capacity must not exceed these 256 units. All of them start as '#', and those from the
    // capacity upwards must still be '#' after the call.
    wchar_t buffer[256];
    for (wchar_t& c : buffer)
        c = L'#';
    int64_t result = FormatToBuffer(buffer, capacity, format, args...);
    bool intact = true;
    for (uint64_t i = capacity; i < 256; ++i)
        intact = intact && buffer[i] == L'#';
    // With a capacity of 0 not even a terminator is written, so the buffer cannot be read as a
    // string.
    return {capacity ? std::wstring(buffer) : std::wstring(), result, intact};
}

template <typename... Args> std::wstring Text(const wchar_t* format, Args... args) {
    return FormatInto(200, format, args...).text;
}

TEST(FormatToBuffer, LogPrefix) {
    Formatted f = FormatInto(200, L"%d:%02d:%02d.%03d: ", 9, 5, 7, 42);
    EXPECT_EQ(f.text, L"9:05:07.042: ");
    EXPECT_EQ(f.result, 13);
}

TEST(FormatToBuffer, SignedIntegers) {
    EXPECT_EQ(Text(L"%5d", 42), L"   42");
    EXPECT_EQ(Text(L"%05d", 42), L"00042");
    // Zeros are put in front of the finished text, sign included: "-42" has three units and gets
    // two zeros to reach five. printf would give -0042.
    EXPECT_EQ(Text(L"%05d", -42), L"00-42");
    // The minus flag, the plus flag and the precision are read but have no effect on integers, as
    // the next lines show.
    EXPECT_EQ(Text(L"%-5d", 42), L"   42");
    EXPECT_EQ(Text(L"%+d", 5), L"5");
    EXPECT_EQ(Text(L"%.3d", 5), L"5");
    // The lowest 64-bit value has no positive counterpart, so a formatter that simply negated it
    // would overflow.
    EXPECT_EQ(Text(L"%lld", INT64_MIN), L"-9223372036854775808");
    // The value is 2 to the power of 40, too large for 32 bits, and the 3 behind it shows that the
    // whole argument was taken.
    EXPECT_EQ(Text(L"%I64d|%d", int64_t{1099511627776}, 3), L"1099511627776|3");
}

TEST(FormatToBuffer, UnsignedConversionsPadWithZeros) {
    EXPECT_EQ(Text(L"%u", -1), L"4294967295");
    EXPECT_EQ(Text(L"%lu", int64_t{-1}), L"18446744073709551615");
    // Unsigned numbers are filled with zeros even without the 0 flag, where %5d gives spaces.
    EXPECT_EQ(Text(L"%5u", 42), L"00042");
    EXPECT_EQ(Text(L"%4x", 255), L"00ff");
    EXPECT_EQ(Text(L"%X", 255), L"FF");
    EXPECT_EQ(Text(L"%o", 8), L"10");
    EXPECT_EQ(Text(L"%p", uint64_t{255}), L"ff");
    EXPECT_EQ(Text(L"%P", uint64_t{255}), L"FF");
}

TEST(FormatToBuffer, ZeroPrecisionBeforeHexConversionStaysAPrecision) {
    // The 0x after the point must not be read as the start of a hex number, which would swallow
    // the conversion letter. The %s behind it shows that the arguments stay in step.
    EXPECT_EQ(Text(L"%.0x|%s", 255, L"a"), L"ff|a");
}

TEST(FormatToBuffer, Strings) {
    EXPECT_EQ(Text(L"%s", static_cast<const wchar_t*>(nullptr)), L"NULL");
    EXPECT_EQ(Text(L"%5s", L"ab"), L"   ab");
    EXPECT_EQ(Text(L"%05s", L"ab"), L"000ab");
    // The precision does not shorten a text, so it cannot be used to print characters that have no
    // terminator.
    EXPECT_EQ(Text(L"%.1s", L"abc"), L"abc");
}

struct BufferFloatCase {
    const wchar_t* format;
    double value;
    const wchar_t* expected;
};

TEST(FormatToBuffer, FloatsSixPlacesByDefaultAndCut) {
    // Digits beyond the precision are cut, not rounded: 1.999 gives 1.99 and 2.7 gives 2. Zero is
    // a bare "0" at any precision, # keeps the point, and + works here though it does not for
    // integers. Zero padding again goes before the sign: "-1.500" becomes "00-1.500".
    const BufferFloatCase cases[] = {
        {L"%f", 1.5, L"1.500000"},   {L"%.2f", 1.999, L"1.99"}, {L"%.0f", 2.7, L"2"},
        {L"%#.0f", 2.7, L"2."},      {L"%f", 0.0, L"0"},        {L"%#f", 0.0, L"0."},
        {L"%+f", 2.5, L"+2.500000"}, {L"%g", 1.5, L"1.500000"}, {L"%08.3f", -1.5, L"00-1.500"},
        {L"%.2f", 2.675, L"2.67"},   {L"%.2f", 0.0, L"0"},      {L"%9.1f", 3.25, L"      3.2"},
    };
    for (const BufferFloatCase& c : cases)
        EXPECT_EQ(Text(c.format, c.value), c.expected) << c.format;
}

TEST(FormatToBuffer, PrecisionAboveNineStaysInRange) {
    EXPECT_EQ(Text(L"%.12f", 0.5), L"0.500000000000");
    EXPECT_EQ(Text(L"%.15f", 0.125), L"0.125000000000000");
    // 1.25 times 10 to the power of 20 is beyond 64 bits, so these digits cannot come from one
    // scaled 64-bit integer.
    EXPECT_EQ(Text(L"%.20f", 1.25), L"1.25000000000000000000");
    // A very large precision is cut at the buffer without running away.
    Formatted f = FormatInto(32, L"%.2000000000f", 1.5);
    // Of 32 units one is the terminator; the other 31 are "1." and 29 decimals.
    EXPECT_EQ(f.result, 31);
    EXPECT_EQ(f.text, L"1.50000000000000000000000000000");
    EXPECT_TRUE(f.guardIntact);
}

TEST(FormatToBuffer, FloatsThatDoNotFitSixtyFourBitsOrAreNotFinite) {
    // This is 2 to the power of 64, one more than the largest unsigned 64-bit value.
    EXPECT_EQ(Text(L"%.0f", 18446744073709551616.0), L"18446744073709551616");
    EXPECT_EQ(Text(L"%.1f", -1.0 / 0.0), L"-inf");
}

TEST(FormatToBuffer, PercentAndMeaninglessConversions) {
    EXPECT_EQ(Text(L"%%"), L"%");
    EXPECT_EQ(Text(L"a%qb%d", 4), L"ab4"); // %q takes no argument
    EXPECT_EQ(Text(L"%c", 65), L"A");
    EXPECT_EQ(Text(L"%Id", 6), L"6");
    // The space is taken as the conversion: it prints nothing and uses no argument, and the d
    // after it is plain text.
    EXPECT_EQ(Text(L"x% d", 6), L"xd");
}

TEST(FormatToBuffer, TooSmallBufferIsCutAndTerminated) {
    Formatted f = FormatInto(5, L"abcdefg");
    EXPECT_EQ(f.text, L"abcd");
    // The result counts what was written, where snprintf would report the 7 units needed.
    EXPECT_EQ(f.result, 4);
    EXPECT_TRUE(f.guardIntact);
    f = FormatInto(1, L"abcdefg");
    EXPECT_EQ(f.text, L"");
    EXPECT_EQ(f.result, 0);
    EXPECT_TRUE(f.guardIntact);
}

// A cut output is the front of the uncut output: padding first, then the text.
void ExpectCut(const Formatted& f, uint64_t capacity, const wchar_t* expected) {
    EXPECT_EQ(f.text, expected);
    // A cut output uses the whole capacity, with the last unit kept for the terminator.
    EXPECT_EQ(f.result, static_cast<int64_t>(capacity - 1));
    EXPECT_TRUE(f.guardIntact);
}

TEST(FormatToBuffer, CutInsideAConversionKeepsTheFrontOfItsText) {
    // Uncut this is five spaces and "-42", so the three units that fit are all padding and the
    // number does not show.
    ExpectCut(FormatInto(4, L"%8d", -42), 4, L"   ");
    // The limit case: five units and the terminator fit exactly, and nothing is lost.
    ExpectCut(FormatInto(6, L"%05d", -42), 6, L"00-42");
    ExpectCut(FormatInto(3, L"%s", L"abcdef"), 3, L"ab");
    ExpectCut(FormatInto(4, L"x%5s", L"ab"), 4, L"x  ");
    ExpectCut(FormatInto(5, L"%08.3f", -1.5), 5, L"00-1");
    ExpectCut(FormatInto(4, L"%lu", UINT64_MAX), 4, L"184");
}

TEST(FormatToBuffer, EveryConversionTakesItsArgumentEvenWhenCut) {
    wchar_t buffer[1] = {L'#'};
    EXPECT_EQ(FormatToBuffer(buffer, 1, L"%c%s", 'A', L"text"), 0);
    EXPECT_EQ(buffer[0], 0);
    // The arguments after a cut directive stay in step.
    Formatted f = FormatInto(8, L"%s|%d|%d", L"toolong", 1, 2);
    EXPECT_EQ(f.text, L"toolong");
}

TEST(FormatToBuffer, ZeroCapacityWritesNothing) {
    wchar_t buffer[1] = {L'#'};
    EXPECT_EQ(FormatToBuffer(buffer, 0, L"abc%d", 1), 0);
    EXPECT_EQ(buffer[0], L'#');
}

#ifdef TES_CAN_WATCH_ALLOCATIONS
// The hook is called for allocations of every thread. Being thread-local, the flag and the counter
// keep those of other threads out.
thread_local bool t_watching = false;
thread_local int t_allocations = 0;

void CountAllocation(const volatile void*, size_t) {
    if (t_watching) ++t_allocations;
}

void IgnoreFree(const volatile void*) {}
#endif

// The log formats every line with it while holding its lock: no heap use at
// all, whatever the directives.
TEST(FormatToBuffer, NeverAllocates) {
#ifdef TES_CAN_WATCH_ALLOCATIONS
    // Static, so that repeating the test in one process does not add the hooks a second time.
    static const int installed = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
    ASSERT_NE(installed, 0);
    wchar_t buffer[10024];
    t_allocations = 0;
    // On only around the two calls, because the test macros may allocate themselves.
    t_watching = true;
    FormatToBuffer(buffer, 10024, L"%d:%02d:%02d.%03d: %s %5u %x %p %.30f %f %c %%", 9, 5, 7, 42, L"text",
                   42u, 255, uint64_t{255}, 1.0 / 3, DBL_MAX, 'A');
    FormatToBuffer(buffer, 8, L"%s", L"a text longer than the buffer");
    t_watching = false;
    EXPECT_EQ(t_allocations, 0);
#else
    GTEST_SKIP() << "needs the address sanitizer's allocation hooks";
#endif
}

// The log's direct encoding against formatting wide and encoding the whole
// text: the same bytes, or -1 where it leaves the line to the wide way.
int64_t FormatUtf8(std::string& out, uint64_t size, uint64_t unitCapacity, const wchar_t* format, ...) {
    out.assign(size, '#');
    va_list args;
    va_start(args, format);
    const int64_t bytes = FormatToUtf8V(out.data(), size, unitCapacity, format, args);
    va_end(args);
    // On -1 the string keeps its full size and its content has no meaning. Otherwise it is cut to
    // the bytes written, which include no terminator.
    if (bytes >= 0) out.resize(static_cast<size_t>(bytes));
    return bytes;
}

template <typename... Args>
std::string WideThenEncoded(uint64_t unitCapacity, const wchar_t* format, Args... args) {
    std::wstring wide(unitCapacity, L'#');
    const int64_t units = FormatToBuffer(wide.data(), unitCapacity, format, args...);
    // Four bytes for each unit are enough for any UTF-8 sequence, so the reference itself is never
    // cut.
    std::string bytes(static_cast<size_t>(units) * 4, '\0');
    bytes.resize(static_cast<size_t>(
        EncodeUtf8(wide.data(), static_cast<int>(units), bytes.data(), static_cast<int>(bytes.size()))));
    return bytes;
}

template <typename... Args>
void ExpectSameBytes(const char* name, uint64_t size, uint64_t unitCapacity, const wchar_t* format,
                     Args... args) {
    std::string out;
    ASSERT_GE(FormatUtf8(out, size, unitCapacity, format, args...), 0) << name;
    EXPECT_EQ(out, WideThenEncoded(unitCapacity, format, args...)) << name;
}

TEST(FormatToUtf8, GivesTheBytesOfTheWideTextEncoded) {
    // The two halves stand for U+1F600: 0x3D times 0x400, plus 0x200, plus 0x10000. Together they
    // make four bytes.
    const wchar_t pair[] = {wchar_t(0xD83D), wchar_t(0xDE00), 0};
    const std::wstring long300(300, L'x');
    ExpectSameBytes("literals and text", 64, 100, L"caf\u00e9 %s!", L"\u20ac");
    ExpectSameBytes("numbers, padding, no text", 64, 100, L"%5s|%d|%05u|%x|%c|%%|%.2f|%s", L"ab", -7, 42u,
                    255, 'Q', 2.5, static_cast<const wchar_t*>(nullptr));
    ExpectSameBytes("a pair inside one text", 64, 100, L"<%s>", pair);
    ExpectSameBytes("cut by the unit capacity", 64, 10, L"%s%s", L"abcdef", L"ghijkl");
    // The capacity counts units and not bytes: three letters fit beside the terminator and give
    // six bytes.
    ExpectSameBytes("cut inside a literal", 64, 4, L"\u00e9\u00e9\u00e9\u00e9\u00e9");
    ExpectSameBytes("cut inside a number", 64, 3, L"%d", 123456);
    ExpectSameBytes("a long text", 512, 400, L"[%s]", long300.c_str());
    ExpectSameBytes("a format ending inside a directive", 64, 100, L"ab%5");
    std::string out;
    // Three bytes for "caf", two for the accented letter, one for the space, three for the euro
    // sign and one for the exclamation mark make 10.
    EXPECT_EQ(FormatUtf8(out, 64, 100, L"caf\u00e9 %s!", L"\u20ac"), 10);
    EXPECT_EQ(out, "caf\xC3\xA9 \xE2\x82\xAC!");
}

TEST(FormatToUtf8, LeavesToTheWideWayWhatItCannotEncodeAlone) {
    std::string out;
    // Neither half has a UTF-8 form of its own, so an encoder that sees only one argument at a
    // time cannot finish either.
    const wchar_t high[] = {wchar_t(0xD83D), 0}, low[] = {wchar_t(0xDE00), 0};
    const std::wstring long300(300, L'x');
    // A pair split over two arguments, which the whole text joins.
    EXPECT_EQ(FormatUtf8(out, 64, 100, L"%s%s", high, low), -1);
    // Cut between the two halves of a pair.
    const wchar_t pairAfterA[] = {L'a', wchar_t(0xD83D), wchar_t(0xDE00), 0};
    // Three units leave room for two: the letter a and the first half of the pair.
    EXPECT_EQ(FormatUtf8(out, 64, 3, L"%s", pairAfterA), -1);
    // A padded text longer than the formatter's own scratch.
    EXPECT_EQ(FormatUtf8(out, 512, 400, L"%300s", L"x"), -1);
    // More bytes than the buffer holds.
    EXPECT_EQ(FormatUtf8(out, 8, 100, L"%s", long300.c_str()), -1);
    // Three euro signs need nine bytes, one more than there is. The answer is -1 and not a
    // shortened line.
    EXPECT_EQ(FormatUtf8(out, 8, 100, L"\u20ac\u20ac\u20ac"), -1);
    // Exactly the bytes of the buffer.
    EXPECT_EQ(FormatUtf8(out, 9, 100, L"\u20ac\u20ac\u20ac"), 9);
}

TEST(ScanLong, DecimalHexAndSign) {
    struct Case {
        const wchar_t* text;
        int64_t value;
        size_t consumed;
    };
    // "0x1fZ" gives 16 + 15 = 31 and uses four characters. "0x" has no digit after the prefix, so
    // only the 0 counts and the x is left over. For "abc" nothing is used, which is how a caller
    // tells it from a real 0.
    const Case cases[] = {
        {L"123x", 123, 3}, {L"-45", -45, 3}, {L"0x1fZ", 31, 4}, {L"0x", 0, 1}, {L"abc", 0, 0}, {L"0", 0, 1},
    };
    for (const Case& c : cases) {
        const wchar_t* end = nullptr;
        EXPECT_EQ(ScanLong(c.text, &end, 0), c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
    }
}

} // namespace
