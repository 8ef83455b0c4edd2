/*
 * Checks the easing functions against a table of reference values, then the lookup between index
 * and function, then behaviour at and beyond the ends of the time range. The table serves both the
 * value test and the index test, so its rows must stay in the stored index order. The remaining
 * tests pin down exact comparisons and unclamped input, which a tolerance check would miss.
 */
#include "tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// One row of the table; its position is the index the function must have, and name only labels
// failures.
struct EasingCase {
    const char* name;
    EasingFunction ease;
    double at[5]; // at t = 0, .25, .5, .75, 1
};

// In index order. The values were computed independently from the curves'
// formulas at 50-digit precision.
const EasingCase kCases[kEasingCount] = {
    {"BackIn", EaseBackIn, {0.0, -0.0641365625, -0.0876975, 0.1825903125, 1.0}},
    {"BackOut", EaseBackOut, {0.0, 0.8174096875, 1.0876975, 1.0641365625, 1.0}},
    {"BackInOut", EaseBackInOut, {0.0, -0.04384875, 0.5, 1.04384875, 1.0}},
    {"BounceIn", EaseBounceIn, {0.0, 0.02734375, 0.234375, 0.52734375, 1.0}},
    {"BounceOut", EaseBounceOut, {0.0, 0.47265625, 0.765625, 0.97265625, 1.0}},
    {"BounceInOut", EaseBounceInOut, {0.0, 0.1171875, 0.5, 0.8828125, 1.0}},
    {"CircIn", EaseCircIn, {0.0, 0.031754163448145779, 0.13397459621556135, 0.33856217223385235, 1.0}},
    {"CircOut", EaseCircOut, {0.0, 0.66143782776614765, 0.86602540378443865, 0.96824583655185422, 1.0}},
    {"CircInOut", EaseCircInOut, {0.0, 0.066987298107780677, 0.5, 0.93301270189221932, 1.0}},
    {"CubicIn", EaseCubicIn, {0.0, 0.015625, 0.125, 0.421875, 1.0}},
    {"CubicOut", EaseCubicOut, {0.0, 0.578125, 0.875, 0.984375, 1.0}},
    {"CubicInOut", EaseCubicInOut, {0.0, 0.0625, 0.5, 0.9375, 1.0}},
    {"ElasticIn",
     EaseElasticIn,
     {-0.00048828125, -0.0055242717280199025, -0.015625, 0.088388347648318441, 1.0}},
    {"ElasticOut", EaseElasticOut, {0.0, 0.91161165235168156, 1.015625, 1.0055242717280199, 1.00048828125}},
    {"ElasticInOut", EaseElasticInOut, {-0.000244140625, -0.0078125, 0.5, 1.0078125, 1.000244140625}},
    {"LinearIn", EaseLinearIn, {0.0, 0.25, 0.5, 0.75, 1.0}},
    {"LinearOut", EaseLinearOut, {0.0, 0.25, 0.5, 0.75, 1.0}},
    {"LinearInOut", EaseLinearInOut, {0.0, 0.25, 0.5, 0.75, 1.0}},
    {"NoneIn", EaseNoneIn, {0, 0, 0, 0, 1}},
    {"NoneOut", EaseNoneOut, {0, 0, 0, 0, 1}},
    {"NoneInOut", EaseNoneInOut, {0, 0, 0, 0, 1}},
    {"QuadIn", EaseQuadIn, {0.0, 0.0625, 0.25, 0.5625, 1.0}},
    {"QuadOut", EaseQuadOut, {0.0, 0.4375, 0.75, 0.9375, 1.0}},
    {"QuadInOut", EaseQuadInOut, {0.0, 0.125, 0.5, 0.875, 1.0}},
    {"QuartIn", EaseQuartIn, {0.0, 0.00390625, 0.0625, 0.31640625, 1.0}},
    {"QuartOut", EaseQuartOut, {0.0, 0.68359375, 0.9375, 0.99609375, 1.0}},
    {"QuartInOut", EaseQuartInOut, {0.0, 0.03125, 0.5, 0.96875, 1.0}},
    {"QuintIn", EaseQuintIn, {0.0, 0.0009765625, 0.03125, 0.2373046875, 1.0}},
    {"QuintOut", EaseQuintOut, {0.0, 0.7626953125, 0.96875, 0.9990234375, 1.0}},
    {"QuintInOut", EaseQuintInOut, {0.0, 0.015625, 0.5, 0.984375, 1.0}},
    {"SineIn", EaseSineIn, {0.0, 0.076120467488713244, 0.29289321881345248, 0.61731656763491023, 1.0}},
    {"SineOut", EaseSineOut, {0.0, 0.38268343236508977, 0.70710678118654752, 0.92387953251128676, 1.0}},
    {"SineInOut", EaseSineInOut, {0.0, 0.14644660940672624, 0.5, 0.85355339059327376, 1.0}},
};

// Paired by position with EasingCase::at. All five are exact in binary, so 0.5 really lands on the
// InOut boundary and 1.0 on the one time at which None jumps.
const double kTimes[5] = {0.0, 0.25, 0.5, 0.75, 1.0};

// The ends are compared like any other time because not every curve meets them: ElasticOut
// finishes at 1.00048828125.
TEST(EasingTest, EachCurveMatchesItsFormulaAtFiveTimes) {
    for (const EasingCase& c : kCases)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(c.ease(kTimes[i]), c.at[i], 1e-12) << c.name << " at " << kTimes[i];
}

// The reverse lookup compares addresses and returns the first match. The three None functions have
// identical bodies but must map to 18, 19 and 20, so a linker that merged identical functions
// would break this.
TEST(EasingTest, IndexAndFunctionMapBothWaysInTableOrder) {
    for (int index = 0; index < kEasingCount; ++index) {
        EXPECT_EQ(EaseByIndex(index), kCases[index].ease) << kCases[index].name;
        EXPECT_EQ(EasingIndexOf(kCases[index].ease), index) << kCases[index].name;
    }
}

TEST(EasingTest, IndexOutsideTheTableSelectsLinearInOut) {
    // 33 is the first index past the table, and the two integer limits cover the far ends of the
    // range check.
    for (int index : {-1, 33, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(EaseByIndex(index), EaseLinearInOut) << index;
    // Family 5 (Linear) and kind 2 (InOut) give 3 * 5 + 2 = 17.
    EXPECT_EQ(kEaseLinearInOutIndex, 17);
}

// Computes the same as EaseLinearIn, which has index 15, but is a different function, so the
// lookup must not find it.
double NotAnEasing(double t) {
    return t;
}

TEST(EasingTest, FunctionOutsideTheTableHasIndexZero) {
    // 0 is also the index of EaseBackIn, so a caller cannot tell an unknown function from that one
    // by the result.
    EXPECT_EQ(EasingIndexOf(NotAnEasing), 0);
    EXPECT_EQ(EasingIndexOf(nullptr), 0);
}

TEST(EasingTest, NoneJumpsOnlyAtExactlyOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (EasingFunction none : {EaseNoneIn, EaseNoneOut, EaseNoneInOut}) {
        EXPECT_EQ(none(0.999), 0.0);
        EXPECT_EQ(none(1.0), 1.0);
        // Past the end the curve drops back to 0, because the test is for equality with 1, not for
        // reaching it. NaN equals nothing and gives 0 as well.
        EXPECT_EQ(none(1.5), 0.0);
        EXPECT_EQ(none(nan), 0.0);
    }
}

TEST(EasingTest, InOutTakesTheSecondHalfAtExactlyOneHalf) {
    // BackIn(1) is one rounding step below 1, so the two halves meet just
    // below and just above 0.5: the second half is the one taken.
    EXPECT_EQ(EaseBackInOut(0.5), 0.5 * (1.0 - EaseBackIn(1.0)) + 0.5);
    // The first half would give 0.5 * BackIn(1), just under 0.5, so this fails if the boundary
    // moves to the other branch.
    EXPECT_GT(EaseBackInOut(0.5), 0.5);
}

TEST(EasingTest, CurvesDoNotClampTheirArgument) {
    // 1 - 1.5 * 1.5 is -1.25, whose square root is NaN.
    EXPECT_TRUE(std::isnan(EaseCircIn(1.5)));
    EXPECT_DOUBLE_EQ(EaseLinearIn(-2.0), -2.0);
    EXPECT_DOUBLE_EQ(EaseQuadIn(2.0), 4.0);
}

} // namespace
