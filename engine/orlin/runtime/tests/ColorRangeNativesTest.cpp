// Colours in packed and HSV forms, and ranges as bounds, arrays and draws,
// including the empty and the backwards-stepping range.

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/runtime/ColorRangeNatives.h"
#include "orlin/runtime/ScriptArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace ColorRangeNatives;

// Puts the stride into flag and the exclusive marker into mode, so the cases below read in the
// order start, end, stride, exclusive.
RangeValue Range(int32_t start, int32_t end, int32_t stride, int32_t exclusive) {
    RangeValue r;
    r.start = start;
    r.end = end;
    r.flag = stride;
    r.mode = exclusive;
    return r;
}

// Takes over the caller's reference: the elements are copied out before the release, and the array
// must not be used afterwards.
std::vector<int32_t> Values(void* array) {
    const auto* values = reinterpret_cast<const int32_t*>(ArrayElements(array));
    std::vector<int32_t> out(values, values + ArrayLength(array));
    ScriptObjectRelease(array);
    return out;
}

TEST(ColorNatives, PackedForm) {
    ScriptColor c;
    // Alpha sits in the top byte, then blue, green and red: 0x80 is alpha 128 and 0xFF is full
    // blue.
    ColorFromInt(&c, static_cast<int32_t>(0x80FF0000u));
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.a, 128.0f / 255.0f);
    const ScriptColor orange{1, 0.5f, 0, 1};
    // Red fills the lowest byte, and green at 0.5 is 127.5, cut to 0x7F instead of rounded up.
    EXPECT_EQ(static_cast<uint32_t>(ColorInt(&orange)), 0xFF007FFFu);
    const ScriptColor odd{NAN, 1e30f, -1, 2};
    // Alpha 2 gives 510, or 0x1FE, whose low byte is FE; blue -1 gives -255, whose low byte is 01.
    EXPECT_EQ(static_cast<uint32_t>(ColorInt(&odd)), 0xFE010000u) << "cut to 8 bits; no number and overflow give 0";
}

TEST(ColorNatives, InterpolateAndHsv) {
    const ScriptColor a{0, 0, 0, 0}, b{1, 1, 1, 1};
    ScriptColor out;
    // An amount below 0 must give the first colour and one above 1 the second, with no
    // extrapolation.
    ColorInterpolate(&out, &a, &b, -0.5f);
    EXPECT_EQ(out.r, 0.0f);
    ColorInterpolate(&out, &a, &b, 2);
    EXPECT_EQ(out.a, 1.0f);
    ColorInterpolate(&out, &a, &b, 0.25f);
    EXPECT_EQ(out.g, 0.25f);
    ColorFromHSV(&out, 0, 1, 1, 1);
    EXPECT_NEAR(out.r, 1, 1e-6);
    EXPECT_NEAR(out.g, 0, 1e-6);
    EXPECT_NEAR(out.b, 0, 1e-6);
    // Hue is a fraction of a full turn, so a third of it is green.
    ColorFromHSV(&out, 1.0f / 3, 1, 1, 1);
    EXPECT_NEAR(out.r, 0, 1e-5);
    EXPECT_NEAR(out.g, 1, 1e-5);
    EXPECT_NEAR(out.b, 0, 1e-5);
    // Without saturation the hue has no effect: the channels equal the value 0.4, and alpha passes
    // through.
    ColorFromHSV(&out, 0.7f, 0, 0.4f, 0.5f);
    EXPECT_FLOAT_EQ(out.r, 0.4f);
    EXPECT_FLOAT_EQ(out.b, 0.4f);
    EXPECT_EQ(out.a, 0.5f);
    const ScriptColor red{1, 0, 0, 0.75f}, black{0, 0, 0, 1};
    // The result reuses the colour struct: hue in r, saturation in g, value in b.
    ColorToHSV(&out, &red);
    EXPECT_NEAR(out.r, 0, 1e-6);
    EXPECT_NEAR(out.g, 1, 1e-9);
    EXPECT_EQ(out.b, 1.0f);
    EXPECT_EQ(out.a, 0.75f);
    // With its largest channel at 0, black has no defined hue or saturation; both are expected as
    // 0, not NaN.
    ColorToHSV(&out, &black);
    EXPECT_EQ(out.r, 0.0f);
    EXPECT_EQ(out.g, 0.0f);
    EXPECT_EQ(out.b, 0.0f);
}

TEST(RangeNatives, BoundsAndMembership) {
    // Covers both modes, a negative range that contains its start but not its end, and an end at
    // INT32_MAX, where a check against end + 1 would overflow.
    const struct {
        RangeValue range;
        int32_t value;
        bool contained;
    } kCases[] = {
        {Range(0, 5, 1, 0), 5, true},     {Range(0, 5, 1, 0), 6, false}, {Range(0, 5, 1, 1), 5, false},
        {Range(-10, -5, 1, 0), -5, false}, {Range(-10, -5, 1, 0), -10, true},
        {Range(0, INT32_MAX, 1, 0), INT32_MAX, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RangeContains(&c.range, c.value) != 0, c.contained);
    }
    const RangeValue exclusive = Range(0, 5, 1, 1);
    EXPECT_EQ(RangeUpper(&exclusive), 4);
    const RangeValue span = Range(0, 4, 1, 0);
    // The position within the span: (1 - 0) / (4 - 0).
    EXPECT_EQ(RangeMap(&span, 1), 0.25f);
}

TEST(RangeNatives, ArraysEndForEveryStride) {
    const RangeValue strided = Range(1, 7, 3, 1);
    EXPECT_EQ(Values(RangeToArray(&strided)), (std::vector<int32_t>{1, 4, 7}))
        << "the end is included whatever the flag says";
    // A stride of 0 or below, reversed bounds and an absent bound must each give an empty array
    // instead of a loop without end; equal bounds give one element.
    const struct {
        RangeValue range;
        size_t count;
    } kCases[] = {
        {Range(0, 5, 0, 0), 0}, {Range(0, 5, -1, 0), 0}, {Range(5, 0, 1, 0), 0},
        {Range(kRangeAbsent, 3, 1, 0), 0}, {Range(0, kRangeAbsent, 1, 0), 0}, {Range(2, 2, 1, 0), 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.range.flag);
        EXPECT_EQ(Values(RangeToArray(&c.range)).size(), c.count);
        EXPECT_EQ(Values(RangeShuffled(&c.range)).size(), c.count);
    }
    const RangeValue ten = Range(0, 9, 1, 0);
    // The order is random, so sorting before the comparison checks that each of the ten values
    // survives exactly once.
    std::vector<int32_t> shuffled = Values(RangeShuffled(&ten));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, Values(RangeToArray(&ten)));
}

TEST(RangeNatives, RandomDrawsBelowTheEndAndSurvivesAnEmptyRange) {
    // With equal bounds there is nothing below the end to draw, and the start is expected.
    const RangeValue empty = Range(4, 4, 1, 0);
    EXPECT_EQ(RangeRandom(&empty), 4);
    const RangeValue two = Range(10, 12, 1, 0);
    // The reversed range is expected to draw upward from its start, 10 or 11, as if the distance
    // of 2 had no sign.
    const RangeValue backwards = Range(10, 8, 1, 0);
    // Repeated draws check the limits only; the loop also passes if just one of the two values
    // turns up.
    for (int i = 0; i < 50; ++i) {
        const int32_t drawn = RangeRandom(&two);
        EXPECT_TRUE(drawn == 10 || drawn == 11);
        const int32_t back = RangeRandom(&backwards);
        EXPECT_TRUE(back == 10 || back == 11);
    }
}

} // namespace
