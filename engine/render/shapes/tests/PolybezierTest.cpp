// Curves flattened into paths, gradients along them, and the polylines they
// become.

#include "ShapeTestSupport.h"

#include "render/shapes/Polybezier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

using shapetest::Collector;

// For tests that read only the returned path. Those calls pass null options, so there is no mesh
// to inspect.
PolybezierInputOptions EvaluateOnly() {
    PolybezierInputOptions input;
    input.evaluateOnly = true;
    return input;
}

TEST(Polybezier, AStraightCubicInOrderGivesItsTwoEnds) {
    // The inner control points sit at one and two thirds of the line, so the curve is the line
    // itself and needs no point between its ends.
    const ShapePoint controls[] = {{0, 0}, {10, 5}, {20, 10}, {30, 15}};
    const PolybezierInputOptions input = EvaluateOnly();
    const CurvePath path = Polybezier(controls, nullptr, 4, nullptr, &input);
    ASSERT_EQ(path.count, 2);
    EXPECT_EQ(path.points[1], (ShapePoint{30, 15}));
    EXPECT_NEAR(path.totalLength, std::sqrt(30.0 * 30 + 15 * 15), 1e-12);
}

TEST(Polybezier, SevenControlPointsShareTheirMiddlePointOnce) {
    // Seven points make two cubics: the first uses points 0 to 3, the second 3 to 6, and both
    // contain (50, 0).
    const ShapePoint controls[] = {{0, 0}, {0, 50}, {50, 50}, {50, 0}, {50, -50}, {100, -50}, {100, 0}};
    const PolybezierInputOptions input = EvaluateOnly();
    const CurvePath path = Polybezier(controls, nullptr, 7, nullptr, &input);
    // Two undivided cubics would give only 3 points, so more than 4 shows that the curves really
    // were subdivided.
    ASSERT_GT(path.count, 4);
    int middle = 0;
    for (const ShapePoint& p : path.points)
        middle += p == ShapePoint{50, 0};
    EXPECT_EQ(middle, 1);
    EXPECT_EQ(path.points.front(), (ShapePoint{0, 0}));
    EXPECT_EQ(path.points.back(), (ShapePoint{100, 0}));
    double sum = 0.0;
    // There is one length entry per point, one more than there are segments, so the sum starts at
    // entry 1. A joint stored twice would also show up here as a length of zero.
    for (int i = 1; i < path.count; ++i) {
        EXPECT_GT(path.segmentLengths[size_t(i)], 0.0) << i;
        sum += path.segmentLengths[size_t(i)];
    }
    EXPECT_NEAR(sum, path.totalLength, 1e-9);
    EXPECT_EQ(path.segmentLengths.size(), size_t(path.count));
}

TEST(Polybezier, FewerThanFourControlPointsGiveNothing) {
    const ShapePoint controls[] = {{0, 0}, {10, 0}, {20, 0}};
    Collector collector;
    // The options lead to the collector's mesh, so the last check can tell that nothing was drawn
    // either.
    const PolybezierOptions options{&collector.options};
    EXPECT_EQ(PolybezierDefault(controls, nullptr, 3, &options).count, 0);
    EXPECT_EQ(collector.mesh.Count(), 0);
}

// A curve of two straight halves: the joining point lies at half the length.
TEST(Polybezier, AGradientColoursThePointAtHalfTheLengthBetweenItsStops) {
    // Each half is a straight cubic of length 30, so the path has 3 points and the joint (30, 0)
    // lies at 30 / 60 = 0.5. There red and blue mix to (0.5, 0, 0.5).
    const ShapePoint controls[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}};
    GradientStop stops[2];
    stops[0] = {0.0, kStopColor, {1, 0, 0, 1}, 0.0};
    stops[1] = {1.0, kStopColor, {0, 0, 1, 1}, 0.0};
    // The last field says how stop positions are read: 0 for fractions of the path length, 1 for
    // pixels along it, as in the tests below.
    const Gradient gradient{stops, 2, 0};
    const PolybezierInputOptions input = EvaluateOnly();
    const CurvePath path = Polybezier(controls, &gradient, 7, nullptr, &input);
    ASSERT_EQ(path.count, 3);
    EXPECT_EQ(path.colors[0], (ShapeColor{1, 0, 0, 1}));
    EXPECT_EQ(path.colors[1], (ShapeColor{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(path.colors[2], (ShapeColor{0, 0, 1, 1}));
}

TEST(Polybezier, GradientStopsOfEachKindSetTheirOwnQuantity) {
    CurvePath path;
    for (double x : {0.0, 10.0, 20.0, 30.0, 40.0})
        path.AddPoint(x, 0.0);
    GradientStop stops[4];
    // Widths run from 2 to 10 over 40 pixels, so the point at 10 gets 2 + 8 * 10 / 40 = 4. The
    // stops are not in order of position across kinds, only within each kind.
    stops[0] = {0.0, kStopWidth, {}, 2.0};
    stops[1] = {40.0, kStopWidth, {}, 10.0};
    // The alpha of 0.25 here and the black of the alpha stop are decoys. The expected colour takes
    // green from one stop and 0.5 from the other, along the whole path.
    stops[2] = {10.0, kStopColorOnly, {0, 1, 0, 0.25f}, 0.0};
    stops[3] = {20.0, kStopAlpha, {0, 0, 0, 0.5f}, 0.0};
    const Gradient gradient{stops, 4, 1};
    ApplyGradient(&gradient, path.colors.data(), path.widths.data(), path.segmentLengths.data(), path.count,
                  path.totalLength);
    const double widths[] = {2, 4, 6, 8, 10};
    for (int i = 0; i < path.count; ++i) {
        EXPECT_DOUBLE_EQ(path.widths[size_t(i)], widths[i]) << i;
        EXPECT_EQ(path.colors[size_t(i)], (ShapeColor{0, 1, 0, 0.5f})) << i << ": one colour stop, one alpha stop";
    }
}

TEST(Polybezier, AGradientOfOneStopChangesNothing) {
    CurvePath path;
    path.AddPoint(0, 0);
    path.AddPoint(10, 0);
    // The stop is red so that any effect would show. The expected opaque black and width 1 are
    // what AddPoint gave the points. This concerns a gradient with one stop in all; a kind with a
    // single stop among others still applies, as the test above shows.
    GradientStop stop{0.0, kStopColor, {1, 0, 0, 1}, 0.0};
    const Gradient gradient{&stop, 1, 0};
    ApplyGradient(&gradient, path.colors.data(), path.widths.data(), path.segmentLengths.data(), path.count,
                  path.totalLength);
    EXPECT_EQ(path.colors[1], (ShapeColor{0, 0, 0, 1}));
    EXPECT_EQ(path.widths[1], 1.0);
}

// Beyond the last stop the last one holds, and a path without length is
// coloured from its start.
TEST(Polybezier, GradientPositionsOutsideTheStopsTakeTheNearestEnd) {
    CurvePath path;
    path.AddPoint(0, 0);
    path.AddPoint(100, 0);
    GradientStop stops[2];
    // Both path points lie outside the stops, at 0 and 100 pixels against 10 and 20, so extending
    // the blend instead of holding the ends would give other colours.
    stops[0] = {10.0, kStopColor, {1, 0, 0, 1}, 0.0};
    stops[1] = {20.0, kStopColor, {0, 0, 1, 1}, 0.0};
    const Gradient pixels{stops, 2, 1};
    ApplyGradient(&pixels, path.colors.data(), path.widths.data(), path.segmentLengths.data(), path.count,
                  path.totalLength);
    EXPECT_EQ(path.colors[0], (ShapeColor{1, 0, 0, 1}));
    EXPECT_EQ(path.colors[1], (ShapeColor{0, 0, 1, 1}));

    CurvePath point;
    point.AddPoint(5, 5);
    // The same stops now count as fractions, on a path of one point whose length is 0, so its
    // position cannot come from dividing by the length.
    const Gradient fractions{stops, 2, 0};
    ApplyGradient(&fractions, point.colors.data(), point.widths.data(), point.segmentLengths.data(), point.count,
                  point.totalLength);
    EXPECT_EQ(point.colors[0], (ShapeColor{1, 0, 0, 1}));
}

TEST(Polybezier, OneStyleGivesEveryPointTheSameColourAndWidth) {
    const ShapePoint controls[] = {{0, 0}, {0, 400}, {400, 400}, {400, 0}};
    Collector collector(kJointRound, kCapRound);
    const PolybezierOptions options{&collector.options};
    const ShapeColor colour{0.2f, 0.4f, 0.6f, 0.8f};
    const CurvePath path = PolybezierOneStyle(controls, 4, &options, colour, 7.0);
    // Enough points to make sure the loop checks the inside of the curve and not just its ends.
    ASSERT_GT(path.count, 10);
    for (int i = 0; i < path.count; ++i) {
        // Compared exactly: the colour must arrive unchanged, without rounding through bytes or
        // blending.
        EXPECT_EQ(path.colors[size_t(i)], colour) << i;
        EXPECT_EQ(path.widths[size_t(i)], 7.0) << i;
    }
    EXPECT_GT(collector.mesh.Count(), 0) << "drawn into the options' mesh";
}

TEST(Polybezier, AnInputPathIsContinued) {
    CurvePath start;
    start.AddPoint(-10, 0);
    start.AddPoint(0, 0);
    const ShapePoint controls[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    PolybezierInputOptions input = EvaluateOnly();
    // The input holds only a pointer, so start has to stay alive until the call returns.
    input.path = &start;
    const CurvePath path = Polybezier(controls, nullptr, 4, nullptr, &input);
    // The given path ends where the curve begins. Three points rather than four show that (0, 0)
    // is not stored twice, and the length carries on from the given path: 10 + 30 = 40.
    ASSERT_EQ(path.count, 3);
    EXPECT_EQ(path.points[0], (ShapePoint{-10, 0}));
    EXPECT_DOUBLE_EQ(path.totalLength, 40.0);
}

// Coordinates that are not numbers never flatten: refused at once instead
// of subdividing every branch 32 levels deep.
TEST(Polybezier, ControlPointsThatAreNotNumbersGiveAnEmptyPathAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Just one inner coordinate is not a number while both ends are finite, so looking at the end
    // points alone would not catch it.
    const ShapePoint controls[] = {{0, 0}, {nan, 5}, {20, 10}, {30, 15}};
    const auto started = std::chrono::steady_clock::now();
    Collector collector;
    const PolybezierOptions options{&collector.options};
    EXPECT_EQ(PolybezierDefault(controls, nullptr, 4, &options).count, 0);
    // The flattener is also called directly, to test its own refusal apart from that of
    // Polybezier. The lambda captures nothing, so the counter travels through the user pointer.
    int emitted = 0;
    FlattenCubic(
        0, [](void* user, double, double) { ++*static_cast<int*>(user); }, &emitted, 0, 0, nan, 5, 20, 10, 30,
        15, 0.26, 5, 1.0);
    EXPECT_EQ(emitted, 0);
    // The time limit is part of the test. Splitting every branch 32 levels deep means about 4.3
    // billion pieces, far more than a second allows.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(collector.mesh.Count(), 0);
}

TEST(Polybezier, AFinerScaleFlattensIntoMorePoints) {
    auto count = [](double scale) {
        int emitted = 0;
        // The counting callback ignores the coordinates: only the number of points matters here.
        FlattenCubicScaled([](void* user, double, double) { ++*static_cast<int*>(user); }, &emitted, 0, 0, 0,
                           100, 100, 100, 100, 0, scale, 0.0, 0.0);
        return emitted;
    };
    // The bounds are loose on purpose of comparison: the arch needs points between its ends at
    // scale 1, and more of them at scale 10, but no exact count is fixed.
    EXPECT_GE(count(1.0), 3);
    EXPECT_GT(count(10.0), count(1.0));
}

} // namespace
