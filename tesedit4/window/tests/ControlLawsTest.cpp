// The arithmetic of the field controls, apart from their widgets: fader
// laws, compass rings and steps, spinner and digit scaling, the curve's
// blending and typed numbers.

#include "window/FieldNumberText.h"
#include "window/TesDirectionCtrl.h"
#include "window/TesFaderCtrl.h"
#include "window/TesFloatCtrlEx.h"
#include "window/TesFloatCurveCtrl.h"
#include "window/TesSpinCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One decibel runs over three straight stretches: 40 dB per unit of p above 0.7 and 80 dB between
// 0.4 and 0.7, so 0.75 gives -12 + 0.05 * 40 = -10 and 0.5 gives -36 + 0.1 * 80 = -28. The
// amplitude law is logarithmic: half amplitude is about -6.02 dB and is expected as the whole
// level below it, -7.
TEST(FaderLaw, DecibelAndAmplitudeLevelsAtTheirPlaces) {
    struct Case {
        double p;
        bool db;
        double level;
    };
    const Case cases[] = {
        {0.75, true, -10}, {0.5, true, -28}, {0.4, true, -36}, {0.0, true, -96}, {1.0, true, 0},
        {0.7, true, -12},  {0.5, false, -7}, {1.0, false, 0},  {0.0, false, -96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << (c.db ? " dB" : " amplitude"));
        EXPECT_DOUBLE_EQ(FaderLevelAt(c.p, c.db), c.level);
    }
}

// A NaN fails every ordered comparison, so a clamp made of comparisons alone can let it through.
// As a place it must give the quiet end, -96.
TEST(FaderLaw, PlacesOutsideTheBarGiveTheEndLevels) {
    for (bool db : {true, false}) {
        SCOPED_TRACE(db);
        EXPECT_DOUBLE_EQ(FaderLevelAt(-0.2, db), -96) << "left of the bar is the quietest, not full volume";
        EXPECT_DOUBLE_EQ(FaderLevelAt(1.3, db), 0);
        EXPECT_DOUBLE_EQ(FaderLevelAt(std::numeric_limits<double>::quiet_NaN(), db), -96);
    }
}

// The listed levels include -12 and -36, where the slope of the decibel law changes, and both
// ends, so a mismatch between the two directions at a joint shows up here.
TEST(FaderLaw, LevelsMapBackToTheirPlaces) {
    for (double level : {0.0, -6.0, -12.0, -24.0, -36.0, -54.0, -90.0, -96.0}) {
        SCOPED_TRACE(level);
        EXPECT_DOUBLE_EQ(FaderLevelAt(FaderPositionOf(level, true), true), level);
    }
    EXPECT_NEAR(FaderPositionOf(-12, true), 0.7, 1e-12);
    EXPECT_NEAR(FaderPositionOf(-36, true), 0.4, 1e-12);
    // 10^(-7/20) is about 0.447, which is shown as 45 percent.
    EXPECT_EQ(FaderPercentOf(-7), 45);
    // A level that is NaN becomes 0 dB, unlike a place that is NaN, which becomes -96.
    EXPECT_DOUBLE_EQ(ClampFaderLevel(std::nan("")), 0);
    EXPECT_DOUBLE_EQ(ClampFaderLevel(-200), -96);
}

// The vertical offset grows downwards, so (0, -10) points up and gives 90. The centre is a valid
// answer of its own, -1, and differs from the empty optional that means the pointer is outside.
TEST(DirectionRings, TheFourAxesTheCentreAndOutside) {
    struct Case {
        int32_t dx, dy;
        int32_t expected;
    };
    const Case cases[] = {{10, 0, 0}, {0, -10, 90}, {-10, 0, 180}, {0, 10, 270}, {3, 3, -1}, {-30, 0, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // The optional is tested first, because reading an empty one in the next line would be
        // undefined.
        ASSERT_TRUE(DirectionAt(c.dx, c.dy, 45).has_value());
        EXPECT_EQ(*DirectionAt(c.dx, c.dy, 45), c.expected);
    }
    EXPECT_FALSE(DirectionAt(33, 0, 45).has_value()) << "from 33 pixels on nothing changes";
    // The distance counts, not each offset: 24 and 24 are both below 33, but together they lie
    // about 33.9 pixels from the centre.
    EXPECT_FALSE(DirectionAt(-24, -24, 45).has_value());
}

TEST(DirectionRings, StepsAndTheCompassPoints) {
    struct Case {
        double angle;
        bool outer;
        int32_t step;
        int32_t expected;
    };
    // Inner angles go to the nearest multiple of the step, and 359 wraps to 0. Outer ones fit the
    // nearest of sixteen compass points first: 30 is nearest to 22.5, which a step of 45 takes to
    // 0, while 34 is nearest to 45. With steps 0 and 200 the inner angle stays as it is and the
    // outer one stays at its point, cut to a whole number: 70 gives 67 from 67.5.
    const Case cases[] = {
        {22, false, 45, 0},   {23, false, 45, 45}, {30, true, 45, 0},    {34, true, 45, 45},
        {350, true, 45, 0},   {337, false, 45, 315}, {359, false, 45, 0}, {37, false, 0, 37},
        {37, false, 200, 37}, {70, true, 0, 67},   {100, true, 200, 90}, {113, true, 1, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << (c.outer ? " outer" : " inner") << " step " << c.step);
        EXPECT_EQ(SnapDirection(c.angle, c.outer, c.step), c.expected);
    }
    EXPECT_NEAR(PointerAngle(10, -10), 45, 1e-9);
    EXPECT_NEAR(PointerAngle(10, 10), 315, 1e-9);
}

TEST(SpinScaling, RoundsToTheNearestScaledInteger) {
    struct Case {
        float field;
        int32_t decimals;
        int32_t shown;
    };
    // 0.29f lies just below 0.29, so cutting off its product with 100 in double precision would
    // give 28. The negative case must round to -53 in the same way.
    const Case cases[] = {{0.5f, 1, 5}, {0.53f, 2, 53}, {0.29f, 2, 29}, {-0.53f, 2, -53}, {7.0f, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(SpinValueOfField(c.field, c.decimals), c.shown);
    }
    EXPECT_FLOAT_EQ(FieldValueOfSpin(7, 1), 0.7f);
    EXPECT_FLOAT_EQ(FieldValueOfSpin(53, 2), 0.53f);
    // Converting a NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion.
    EXPECT_EQ(SpinValueOfField(std::nan(""), 2), 0);
}

TEST(FloatDigits, CellsPlaceValuesAndScaling) {
    // One integer digit and two decimals: cells "0", ".", "5", "0".
    const int32_t cell = 15;
    // Digits are numbered from the right starting at 1, with the point left out: the cells of
    // "0.50" give 3, -1, 2 and 1.
    EXPECT_EQ(FloatDigitAtCell(2, cell, 1, 2), 3);
    EXPECT_EQ(FloatDigitAtCell(cell + 2, cell, 1, 2), -1) << "the point selects nothing";
    EXPECT_EQ(FloatDigitAtCell(2 * cell + 2, cell, 1, 2), 2) << "the first decimal";
    EXPECT_EQ(FloatDigitAtCell(3 * cell + 2, cell, 1, 2), 1);
    EXPECT_EQ(FloatDigitAtCell(4 * cell + 2, cell, 1, 2), -1);
    EXPECT_EQ(DigitPlaceValue(2), 10);
    EXPECT_EQ(DigitPlaceValue(0), 1);
    EXPECT_EQ(ScaledFloatValue(0.5, 2), 50);
    // -50.5 rounds away from zero to -51.
    EXPECT_EQ(ScaledFloatValue(-0.505, 2), -51);
    EXPECT_EQ(ScaledFloatValue(0.6, 2) , 60);
}

TEST(FloatDigits, TheWheelStepsAlikeBothWays) {
    // The accumulator is passed by reference and carried from call to call. A turn of 3 still
    // gives one step, and nothing may be left over to distort a later turn the other way.
    int32_t accumulator = 0;
    EXPECT_EQ(FloatWheelSteps(accumulator, 1), 1);
    EXPECT_EQ(FloatWheelSteps(accumulator, -1), -1);
    EXPECT_EQ(FloatWheelSteps(accumulator, 3), 1);
    EXPECT_EQ(FloatWheelSteps(accumulator, -3), -1);
    EXPECT_EQ(accumulator, 0);
}

TEST(CurveBlend, ASampleBlendsBothSpansUpToTheNextKeys) {
    std::vector<float> samples(kCurveSampleCount, 0.0f);
    std::vector<int32_t> keys(kCurveSampleCount, 0);
    keys[0] = keys[99] = 1;
    samples[99] = 0.5f;
    samples[50] = 1.0f;
    keys[50] = 1;
    BlendCurveAround(samples, keys, 50);
    // This weight rises from 0 to 1 and is flat at both ends. Halfway it is 0.5, so sample 25
    // between the keys at 0 and 50 becomes 0.5.
    const auto h = [](float t) { return 3 * t * t - 2 * t * t * t; };
    for (int j : {0, 10, 25, 49}) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(samples[size_t(j)], h(float(j) / 50.0f), 1e-6);
    }
    for (int j : {51, 75, 98}) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(samples[size_t(j)], 1.0f + (0.5f - 1.0f) * h(float(j - 50) / 49.0f), 1e-6);
    }
    EXPECT_FLOAT_EQ(samples[99], 0.5f);

    // Without the key at 50, blending around 99 has to reach back to the key at 0 and overwrite
    // the old peak of 1.0 at sample 50.
    keys[50] = 0;
    BlendCurveAround(samples, keys, 99);
    for (int j : {25, 50, 75}) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(samples[size_t(j)], 0.5f * h(float(j) / 99.0f), 1e-6) << "one span between the end keys";
    }
}

// Widths up to 8 leave no room for samples and must give -1 instead of an index. At width 108
// pixel 53 means sample 50, and a pointer far to the right is held at the last sample, 99.
TEST(CurveBlend, NarrowControlsHoverNoSample) {
    for (int32_t w : {0, 5, 8}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(CurveSampleAt(4, w, 100), -1);
    }
    EXPECT_EQ(CurveSampleAt(3, 108, 100), 0);
    EXPECT_EQ(CurveSampleAt(53, 108, 100), 50);
    EXPECT_EQ(CurveSampleAt(500, 108, 100), 99);
    // Values fall as the coordinate grows: 0 gives the maximum 1, 103 the minimum 0 and 50 the
    // middle.
    EXPECT_FLOAT_EQ(CurveValueAt(0, 105, 0, 1), 1);
    EXPECT_FLOAT_EQ(CurveValueAt(103, 105, 0, 1), 0);
    EXPECT_FLOAT_EQ(CurveValueAt(50, 105, 0, 1), 0.5f);
}

TEST(FieldNumbers, OnlyACompleteFiniteNumberCounts) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    // The refused texts include forms that strtod would take: "nan", "inf", the hexadecimal
    // "0x10", and the leading number of "1.5x". "1e999" is well formed but overflows a double.
    const Case cases[] = {
        {"1.5", true, 1.5}, {" -2 ", true, -2}, {"3e2", true, 300}, {"+4", true, 4}, {".5", true, 0.5},
        {"1.5x", false, 0}, {"", false, 0},     {"  ", false, 0},   {"nan", false, 0}, {"inf", false, 0},
        {"-", false, 0},    {"1,5", false, 0},  {"+-1", false, 0},  {"1e999", false, 0}, {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // -7 is the accepted value of no case, so a write to the output by a refused text is
        // noticed.
        double value = -7;
        EXPECT_EQ(ParseFieldNumber(c.text, value), c.accepted);
        EXPECT_DOUBLE_EQ(value, c.accepted ? c.value : -7) << "a refused text leaves the value alone";
    }
}

} // namespace
