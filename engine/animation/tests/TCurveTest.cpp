// Scene curves: the three kinds of spline, the arc-length table that makes
// positions run evenly along the curve, the curves too short for a segment,
// and the cache that keeps a curve's first shape.
#include <gtest/gtest.h>

#include <cmath>

#include "animation/curves/TCurve.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"

namespace {

double Distance(const wxPoint& a, const wxPoint& b) {
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

const std::vector<wxPoint> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TEST(TCurve, AClosedSquarePassesItsCornersInOrder) {
    const TCurve curve(1, kSquare);
    EXPECT_FALSE(curve.composite);
    EXPECT_EQ(curve.spline.segmentCount, 4);
    const float positions[] = {0, 0.25f, 0.5f, 0.75f};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const wxPoint at = curve.PositionAt(positions[i]);
        EXPECT_LT(Distance(at, kSquare[i]), 10.0) << at.x << "," << at.y;
        // Nearer this corner than any other.
        for (size_t other = 0; other < 4; ++other)
            if (other != i) EXPECT_GT(Distance(at, kSquare[other]), 80.0);
    }
}

TEST(TCurve, AnOpenCurveRunsFromTheSecondToTheNextToLastPoint) {
    const std::vector<wxPoint> points = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    const TCurve curve(0, points);
    EXPECT_EQ(curve.spline.segmentCount, 1);
    EXPECT_EQ(curve.PositionAt(0), wxPoint(100, 0));
    const float nearEnd = float(curve.arcTable.size() - 1) / float(curve.arcTable.size());
    EXPECT_LT(Distance(curve.PositionAt(nearEnd), wxPoint(200, 0)), 2.0);
    // Evenly along the length: the middle of the table is the middle of the way.
    EXPECT_NEAR(curve.PositionAt(nearEnd / 2).x, 150, 2);
    EXPECT_NEAR(curve.DerivativeAt(0).x, 100, 0.01);
    EXPECT_NEAR(curve.DirectionAt(0), 0, 0.01);
}

// The arc table's entries lie about 10 units apart along the curve.
TEST(TCurve, TheArcTableStepsTenUnits) {
    const TCurve curve(0, {{0, 0}, {0, 0}, {300, 0}, {300, 0}});
    EXPECT_EQ(curve.arcTable.front(), 0.0f);
    EXPECT_EQ(curve.arcTable.back(), 1.0f);
    EXPECT_NEAR(double(curve.arcTable.size()), 31, 6);
    EXPECT_FLOAT_EQ(curve.tableSpan, 10.0f * float(curve.arcTable.size()));
}

// Anchors P1, P2, P5; each sub-curve is four points, its ends pushed out
// tenfold past the anchors, away from their tangent points.
TEST(TCurve, ControlTangentsMakeOneSubCurvePerPairOfAnchors) {
    const std::vector<wxPoint> P = {{0, 10}, {0, 0}, {100, 0}, {100, 10}, {90, 0}, {200, 0}, {200, 10}};
    const TCurve curve(2, P);
    EXPECT_TRUE(curve.composite);
    ASSERT_EQ(curve.spline.subCurves.size(), 2u);
    const CurveSpline& first = curve.spline.subCurves[0];
    const CurveSpline& second = curve.spline.subCurves[1];
    auto same = [](const CurvePoint& a, const wxPoint& b) { return a.x == float(b.x) && a.y == float(b.y); };
    EXPECT_TRUE(same(first.points[1], P[1]));
    EXPECT_TRUE(same(first.points[2], P[2]));
    EXPECT_TRUE(same(second.points[1], P[2]));
    EXPECT_TRUE(same(second.points[2], P[5]));
    // P0 + 10 (P0 - P1) and P3 + 10 (P3 - P2).
    EXPECT_TRUE(same(first.points[0], wxPoint(0, 110)));
    EXPECT_TRUE(same(first.points[3], wxPoint(100, 110)));
    // P4 + 10 (P4 - P2) and P6 + 10 (P6 - P5).
    EXPECT_TRUE(same(second.points[0], wxPoint(-10, 0)));
    EXPECT_TRUE(same(second.points[3], wxPoint(200, 110)));
    EXPECT_EQ(curve.PositionAt(0), wxPoint(0, 0));
    const float nearEnd = float(curve.arcTable.size() - 1) / float(curve.arcTable.size());
    EXPECT_LT(Distance(curve.PositionAt(nearEnd), P[5]), 3.0);
}

TEST(TCurve, EqualPointsStandStill) {
    const TCurve curve(1, {{40, 30}, {40, 30}, {40, 30}, {40, 30}});
    EXPECT_EQ(curve.arcTable, (std::vector<float>{0.0f, 1.0f}));
    for (float p : {0.0f, 0.3f, 1.0f}) {
        EXPECT_EQ(curve.PositionAt(p), wxPoint(40, 30));
        EXPECT_EQ(curve.DirectionAt(p), 0.0f);
    }
}

// Fewer points than a segment needs, and positions outside 0..1, read
// nothing outside the points (ASan watches) and give finite answers.
TEST(TCurve, ShortCurvesAndFarPositionsStayInside) {
    struct Case {
        int32_t type;
        std::vector<wxPoint> points;
        wxPoint atStart;
    } cases[] = {
        {0, {}, {0, 0}},
        {0, {{5, 6}, {7, 8}, {9, 9}}, {5, 6}},
        {1, {{5, 6}}, {5, 6}},
        {2, {{1, 2}, {3, 4}, {5, 6}}, {1, 2}},
        {7, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TCurve curve(c.type, c.points);
        EXPECT_EQ(curve.PositionAt(0), c.atStart);
        for (float p : {-5.0f, 1.0f, 1e9f, std::nanf("")}) {
            curve.PositionAt(p);
            EXPECT_FALSE(std::isnan(curve.DirectionAt(p)) && !std::isnan(p));
        }
    }
}

TEST(TCurve, AShapeIsKeptOnceAsked) {
    TTessarlineGame root;
    TTesObjRef object = root.CreateObject(eCurves, TTesObjRef(), -1, true);
    object.SetInt(xn::CurveType, 0, kSetQuiet);
    object.SetPoints(xn::CurvePoints, TPointList{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, kSetQuiet);
    const TCurve& first = GetCurve(object);
    EXPECT_EQ(first.PositionAt(0), wxPoint(10, 0));
    object.SetPoints(xn::CurvePoints, TPointList{{0, 0}, {50, 50}, {60, 60}, {70, 70}}, kSetQuiet);
    const TCurve& again = GetCurve(object);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.PositionAt(0), wxPoint(10, 0));
}

} // namespace
