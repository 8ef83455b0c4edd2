// The character size over a way system: axis interpolation with
// extrapolation, the triangulated mode and the convex hull under it.
#include <gtest/gtest.h>

#include <cmath>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/geometry/TWayScale.h"

namespace {

using TSample = TWayScale::TSample;

// Mode 0 interpolates along y, mode 1 along x and mode 2 over triangles. A sample is a position
// and a size, where -1 marks a point without one.
TWayScale Scale(int mode, const std::vector<TSample>& samples) {
    TWayScale scale;
    scale.SetMode(mode);
    scale.BuildFromSamples(samples);
    return scale;
}

TEST(WayScaleTest, NoSizedPointGivesFullSize) {
    for (int mode = 0; mode < 3; ++mode) {
        const TWayScale scale = Scale(mode, {{{10, 10}, -1}, {{50, 90}, -1}});
        EXPECT_FLOAT_EQ(scale.ScaleAt({30, 30}), 100) << mode;
    }
}

// One known size gives no slope, so it holds everywhere, even far outside the points.
TEST(WayScaleTest, OneSizedPointEverywhere) {
    for (int mode = 0; mode < 3; ++mode) {
        const TWayScale scale = Scale(mode, {{{10, 10}, 40}, {{50, 90}, -1}});
        EXPECT_FLOAT_EQ(scale.ScaleAt({300, -30}), 40) << mode;
    }
}

// Size 50 at 100 and size 100 at 300 make a slope of 0.25 per pixel: 200 gives 75, 400 gives 125
// and 0 gives 25. The other coordinate has no influence, as the 999 cases show. The farther sample
// is passed first, so the result must not depend on the order of input.
TEST(WayScaleTest, AxisInterpolationExtrapolates) {
    struct Case {
        int mode;
        wxPoint at;
        float size;
    } cases[] = {
        {0, {0, 200}, 75}, {0, {0, 400}, 125}, {0, {0, 0}, 25}, {0, {999, 100}, 50},
        {1, {200, 0}, 75}, {1, {400, 0}, 125}, {1, {0, 0}, 25}, {1, {300, 999}, 100},
    };
    for (const Case& c : cases) {
        const wxPoint first = c.mode == 0 ? wxPoint(5, 100) : wxPoint(100, 5);
        const wxPoint second = c.mode == 0 ? wxPoint(7, 300) : wxPoint(300, 7);
        const TWayScale scale = Scale(c.mode, {{second, 100}, {first, 50}});
        EXPECT_FLOAT_EQ(scale.ScaleAt(c.at), c.size) << c.mode << " " << c.at.x << "," << c.at.y;
    }
}

// Both samples lie at y 100, so the distance to divide by is zero. Which size comes out is left
// open; it must be finite.
TEST(WayScaleTest, EqualCoordinatesDoNotDivideByZero) {
    const TWayScale scale = Scale(0, {{{0, 100}, 50}, {{9, 100}, 70}});
    EXPECT_TRUE(std::isfinite(scale.ScaleAt({0, 103})));
}

TEST(WayScaleTest, NegativeModeIsStoredAsZero) {
    TWayScale scale(1);
    scale.SetMode(-3);
    EXPECT_EQ(scale.GetMode(), 0);
}

// Two points span no triangle, so a corner is added one pixel up and left of the first, at
// (99,99), with the size 50 of that point. The corners may come in any sequence. Halfway between
// the points the size stays near 75.
TEST(WayScaleTest, TwoPointsGetAThirdCorner) {
    const TWayScale scale = Scale(2, {{{100, 100}, 50}, {{300, 100}, 100}});
    ASSERT_EQ(scale.GetTriangles().size(), 1u);
    const TWayScale::TTriangle& t = scale.GetTriangles()[0];
    const wxPoint corners[] = {t.a, t.b, t.c};
    const int32_t sizes[] = {t.sizeA, t.sizeB, t.sizeC};
    bool found = false;
    for (int i = 0; i < 3; ++i)
        if (corners[i] == wxPoint(99, 99)) found = sizes[i] == 50;
    EXPECT_TRUE(found);
    EXPECT_NEAR(scale.ScaleAt({200, 100}), 75, 0.5);
}

// Points on one line have no area and yield no triangle. The size then follows x alone: 150 lies
// between 100 (size 20) and 200 (size 30), which gives 25 although the place is off the line.
TEST(WayScaleTest, CollinearPointsInterpolateByX) {
    const TWayScale scale = Scale(2, {{{0, 0}, 10}, {{100, 100}, 20}, {{200, 200}, 30}});
    EXPECT_TRUE(scale.GetTriangles().empty());
    EXPECT_FLOAT_EQ(scale.ScaleAt({150, 0}), 25);
}

// The point with size -1 is no corner, so one triangle remains. Outside it the nearest place on an
// edge counts: (50,-30) falls on (50,0) with size 50, and (-20,50) on (0,50), halfway between
// sizes 0 and 50.
TEST(WayScaleTest, TrianglesMixInsideAndUseTheNearestEdgeOutside) {
    const TWayScale scale = Scale(2, {{{0, 0}, 0}, {{100, 0}, 100}, {{0, 100}, 50}, {{40, 40}, -1}});
    ASSERT_EQ(scale.GetTriangles().size(), 1u);
    EXPECT_NEAR(scale.ScaleAt({0, 0}), 0, 1e-3);
    EXPECT_NEAR(scale.ScaleAt({50, 0}), 50, 1e-3);
    EXPECT_NEAR(scale.ScaleAt({20, 20}), 0.6 * 0 + 0.2 * 100 + 0.2 * 50, 1e-3);
    EXPECT_NEAR(scale.ScaleAt({50, -30}), 50, 1e-3) << "below the edge (0,0)-(100,0)";
    EXPECT_NEAR(scale.ScaleAt({-20, 50}), 25, 1e-3) << "left of the edge (0,0)-(0,100)";
}

// The centre splits the square into four triangles. (50,25) lies halfway between the lower edge
// with size 100 and the centre with size 0, hence 50.
TEST(WayScaleTest, InnerPointsBecomeCorners) {
    const TWayScale scale =
        Scale(2, {{{0, 0}, 100}, {{100, 0}, 100}, {{100, 100}, 100}, {{0, 100}, 100}, {{50, 50}, 0}});
    EXPECT_EQ(scale.GetTriangles().size(), 4u);
    EXPECT_NEAR(scale.ScaleAt({50, 50}), 0, 1e-3);
    EXPECT_NEAR(scale.ScaleAt({50, 25}), 50, 1e-3);
}

// The middle point has no size and drops out of the scale list, so the 75 at its height comes from
// its two neighbours.
TEST(WayScaleTest, ReadsSizesAndPositionsOfWayPoints) {
    TTessarlineGame root;
    TObjectVector points;
    const std::pair<wxPoint, int32_t> data[] = {{{5, 100}, 50}, {{5, 200}, -1}, {{5, 300}, 100}};
    for (const auto& [position, size] : data) {
        TTesObjRef point = root.CreateObject(ePoints, TTesObjRef(), -1, false);
        point.SetPoint(xn::PointPosition, position, kSetAlways);
        point.SetInt(xn::PointSize, size, kSetAlways);
        points.push_back(point);
    }
    TWayScale scale;
    scale.Build(points);
    ASSERT_EQ(scale.GetScaleList().size(), 2u);
    EXPECT_FLOAT_EQ(scale.ScaleAt({0, 200}), 75);
}

// (5,5) lies inside and (5,0) on an edge, so neither is a corner. The sequence of the hull is left
// open.
TEST(ConvexHullTest, OutlineOnly) {
    const std::vector<wxPoint> hull = ConvexHull({{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 0}});
    EXPECT_EQ(hull.size(), 4u);
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(10, 0), wxPoint(10, 10), wxPoint(0, 10)})
        EXPECT_NE(std::find(hull.begin(), hull.end(), p), hull.end());
}

// Failure is reported as the single point (-1,0), not as an empty list. Two points, points on one
// line and coinciding points all count as having no area.
TEST(ConvexHullTest, NoAreaFails) {
    const std::vector<wxPoint> failed{wxPoint(-1, 0)};
    EXPECT_EQ(ConvexHull({{0, 0}, {1, 1}}), failed);
    EXPECT_EQ(ConvexHull({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), failed);
    EXPECT_EQ(ConvexHull({{4, 4}, {4, 4}, {4, 4}}), failed);
}

} // namespace
