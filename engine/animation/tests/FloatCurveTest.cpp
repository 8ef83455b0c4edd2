/*
 * Checks how EvaluateCurve reads curves given as flat lists of x and value pairs, down to lists
 * too short to interpolate.
 */
#include "animation/particles/ParticleCurves.h"

#include <gtest/gtest.h>

namespace {

FloatCurve Curve(const std::vector<float>& list) {
    FloatCurve curve;
    curve.SetFromList(list);
    return curve;
}

TEST(EvaluateCurve, InterpolatesAndHoldsItsEnds) {
    // Before the first key the first span's line runs on: 10 + (-1) * 10 = 0. Past the last key
    // its value holds.
    const FloatCurve curve = Curve({0, 10, 1, 20, 3, 0});
    struct Case {
        float x, expected;
    } cases[] = {{0.5f, 15}, {1, 20}, {2, 10}, {5, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(EvaluateCurve(curve, c.x), c.expected) << c.x;
}

TEST(EvaluateCurve, SmallCurvesAreConstant) {
    EXPECT_EQ(EvaluateCurve(Curve({}), 3), 0);
    EXPECT_EQ(EvaluateCurve(Curve({2, 7}), 30), 7);
    // Two equal keys divide by nothing.
    EXPECT_EQ(EvaluateCurve(Curve({1, 4, 1, 8}), 0), 4 - 1 * 4);
}

} // namespace
