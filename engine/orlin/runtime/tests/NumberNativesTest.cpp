// The number natives at their edges: reading numbers, the most negative
// values, bounds given in either order, empty source ranges, the sign of
// zero and the hash of signed bytes.

#include "orlin/runtime/NumberNatives.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <string>

namespace {

using namespace NumberNatives;

TEST(NumberNatives, ParseReadsTheCLibrarysBaseZeroForms) {
    // A leading 0x means hexadecimal and a leading 0 octal, so "017" is 1 * 8 + 7 = 15. For the
    // int column only the low word counts: INT64_MAX ends in 32 one bits and gives -1, INT64_MIN
    // ends in 32 zero bits and gives 0.
    const struct {
        const char* text;
        int32_t asInt;
        int64_t asLong;
    } kCases[] = {
        {"0x10", 16, 16},   {"017", 15, 15},   {"abc", 0, 0},         {"", 0, 0},
        {"-42", -42, -42},  {"0x1F", 31, 31},  {"010", 8, 8},
        // An int keeps the low 32 bits of the 64-bit reading.
        {"4294967297", 1, 4294967297}, {"0x7fffffffffffffff", -1, INT64_MAX},
        // Beyond 64 bits the reading stops at the bound, without overflow.
        {"99999999999999999999", -1, INT64_MAX}, {"-99999999999999999999", 0, INT64_MIN},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(IntParse(&text), c.asInt);
        EXPECT_EQ(LongParse(&text), c.asLong);
    }
    EXPECT_EQ(IntParse(nullptr), 0) << "the empty string";
    const std::string half = "2.5e1";
    EXPECT_FLOAT_EQ(FloatParse(&half), 25.0f);
}

TEST(NumberNatives, LimitsAndBitPatterns) {
    EXPECT_EQ(IntMaxValue(), INT32_MAX);
    EXPECT_EQ(IntMinValue(), INT32_MIN);
    EXPECT_EQ(LongMaxValue(), INT64_MAX);
    EXPECT_EQ(LongMinValue(), INT64_MIN);
    EXPECT_EQ(FloatBits(1.0f), 0x3F800000);
    // Negative zero has only its sign bit set, 0x80000000, which is INT32_MIN as a signed number.
    EXPECT_EQ(FloatBits(-0.0f), INT32_MIN);
    EXPECT_EQ(CharAdd(INT32_MAX, 1), INT32_MIN) << "char sums wrap";
    EXPECT_EQ(CharSub('b', 'a'), 1);
}

TEST(NumberNatives, AbsKeepsTheMostNegativeValueAndClearsTheSignBit) {
    // 2147483648 does not fit an int32_t, so the most negative value comes back unchanged, still
    // negative.
    EXPECT_EQ(AbsInt(INT32_MIN), INT32_MIN);
    EXPECT_EQ(AbsInt(-7), 7);
    EXPECT_EQ(AbsLong(INT64_MIN), INT64_MIN);
    EXPECT_EQ(AbsLong(-7), 7);
    // -0.0f == 0.0f holds, so a plain comparison could not tell whether the sign was cleared.
    EXPECT_FALSE(std::signbit(AbsFloat(-0.0f)));
    EXPECT_EQ(AbsFloat(-2.5f), 2.5f);
    EXPECT_EQ(AbsDouble(-2.5), 2.5);
}

TEST(NumberNatives, ClampTestsTheLowerBoundFirst) {
    const struct {
        // The upper bound comes before the lower one, as in the natives' parameters. The last case
        // has them crossed, upper 0 and lower 10: 5 is below 10, so the lower bound is returned at
        // once. Testing the upper bound first would give 0.
        int32_t value, upper, lower, expected;
    } kCases[] = {{5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 10, 0, 10}, {5, 0, 10, 10}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ClampInt(c.value, c.upper, c.lower), c.expected);
        EXPECT_EQ(ClampFloat(static_cast<float>(c.value), static_cast<float>(c.upper), static_cast<float>(c.lower)),
                  static_cast<float>(c.expected));
        EXPECT_EQ(ClampDouble(c.value, c.upper, c.lower), c.expected);
    }
}

TEST(NumberNatives, RangeMappingOfAnEmptySourceRangeGivesTheTarget) {
    // The arguments are the value, the source range and the target range. Here the ratio is 0/0,
    // and the result must still be an end of the target and not NaN.
    EXPECT_EQ(MapRangeClamped(3, 3, 3, 10, 20), 20.0f) << "the ratio is no number; the upper limit wins";
    EXPECT_EQ(MapRangeClamped(5, 0, 10, 10, 20), 15.0f);
    EXPECT_EQ(MapRangeClamped(20, 0, 10, 10, 20), 20.0f);
    EXPECT_EQ(MapRangeClamped(-5, 0, 10, 10, 20), 10.0f);
    // 20 lies at twice the source range, so the result is 10 + 2 * 10 = 30; the clamped form above
    // stops at 20.
    EXPECT_EQ(MapRangeUnclamped(20, 0, 10, 10, 20), 30.0f);
    EXPECT_EQ(NormalizeToRange(5, 0, 10), 0.5f);
}

TEST(NumberNatives, SignMaxMinAndLerp) {
    // The result is 1 for a clear sign bit and 0 for a set one, never -1. Comparing with zero
    // would not do, since both zeros compare equal.
    EXPECT_EQ(SignFloat(-0.0f), 0);
    EXPECT_EQ(SignFloat(0.0f), 1);
    EXPECT_EQ(SignDouble(-0.0), 0);
    EXPECT_EQ(SignDouble(-3), 0);
    EXPECT_EQ(MaxInt(3, 4), 4);
    EXPECT_EQ(MinLong(3, 4), 3);
    EXPECT_EQ(LerpFloat(0, 10, 0.25f), 2.5f);
    EXPECT_EQ(LerpDouble(0, 10, 0.5), 5.0);
    EXPECT_FLOAT_EQ(Pi(), 3.1415927f);
}

TEST(NumberNatives, HashesFollowTheirKinds) {
    EXPECT_EQ(HashString(nullptr), 0);
    const std::string empty;
    EXPECT_EQ(HashString(&empty), 0);
    // One byte c: h = c + (c << 10), then the mixing; a signed 0x80 is -128.
    const std::string high = "\x80";
    // The conversion extends the sign to 0xFFFFFFFFFFFFFF80. The mixing runs in 64 bits, so the
    // right shifts bring those high bits down into the word that is kept at the end.
    uint64_t h = static_cast<uint64_t>(-128);
    h += h << 10;
    h ^= h >> 6;
    h += h << 3;
    h ^= h >> 11;
    EXPECT_EQ(HashString(&high), static_cast<int32_t>(static_cast<uint32_t>(h + (h << 15))));
    // The same steps for the byte read as unsigned 128. They must give another hash, which shows
    // that the check above does depend on the sign.
    uint64_t u = 128;
    u += u << 10;
    u ^= u >> 6;
    u += u << 3;
    u ^= u >> 11;
    EXPECT_NE(HashString(&high), static_cast<int32_t>(static_cast<uint32_t>(u + (u << 15))));
    EXPECT_EQ(HashInt(-5), -5);
    EXPECT_EQ(HashFloat(1.0f), 0x3F800000);
    EXPECT_EQ(HashDouble(1.0), 0) << "the low word of 1.0 is 0";
    // Not the plain low word: 0x80000001 doubled is 0x100000002, of which 32 bits keep 2.
    EXPECT_EQ(HashDouble(std::bit_cast<double>(uint64_t{0x80000001})), 2);
    // The high part is cut off, not folded in: 0x123456789 loses its leading 1.
    EXPECT_EQ(HashWide(0x123456789LL), 0x23456789);
}

} // namespace
