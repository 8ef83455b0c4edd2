// The integer geometry routines: directions, segment tests, points in
// polygons, flat polygon lists, bounding rectangles and the editor searches.
#include <gtest/gtest.h>

#include <cmath>

#include "lua/geometry/PolygonGeometry.h"
#include "lua/geometry/WalkTriangle.h"

namespace {

TPtrList Polygons(std::initializer_list<TPointList> polygons) {
    TPtrList list;
    for (const TPointList& polygon : polygons)
        list.AppendCopy(polygon);
    return list;
}

const TPointList kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const wxPoint kSep(kPolygonSeparator, kPolygonSeparator);

TEST(VectorToDirectionTest, ScreenDirections) {
    struct Case {
        float dx, dy;
        int degrees;
    } cases[] = {{1, 0, 0},      {0, -1, 90},   {-1, 0, 180},      {0, 1, 270},  {0, 0, 270},
                 {1, 1, 315},    {-1, -1, 135}, {1, -1, 45},       {-1, 1, 225}, {100, -1, 0},
                 {-100, 1, 180}, {3, -4, 53},   {0.0f, -0.0f, 270}};
    for (const Case& c : cases)
        EXPECT_EQ(VectorToDirection(c.dx, c.dy), c.degrees) << c.dx << "," << c.dy;
}

TEST(VectorToDirectionTest, NotANumberGivesNoCrash) {
    EXPECT_EQ(VectorToDirection(std::nanf(""), 1), 270);
}

TEST(AngularDistanceTest, WrapsAround) {
    EXPECT_EQ(AngularDistance(45, 0), 45);
    EXPECT_EQ(AngularDistance(315, 0), 45);
    EXPECT_EQ(AngularDistance(350, 10), 20);
    EXPECT_EQ(AngularDistance(0, 180), 180);
}

TEST(ProjectionTest, FootOfThePerpendicular) {
    EXPECT_EQ(ProjectPointOnLine({0, 0}, {10, 0}, {4, 7}), wxPoint(4, 0));
    EXPECT_EQ(ProjectPointOnLine({0, 0}, {10, 10}, {10, 0}), wxPoint(5, 5));
    EXPECT_EQ(ProjectPointOnLine({3, 3}, {3, 3}, {9, 9}), wxPoint(3, 3));
    const std::pair<float, float> lerped = LerpFirstComponent({0.25f, 7}, 10, 30);
    EXPECT_FLOAT_EQ(lerped.first, 15);
    EXPECT_FLOAT_EQ(lerped.second, 7);
}

TEST(SegmentsIntersectTest, SignsDecide) {
    struct Case {
        wxPoint a, b, c, d;
        bool crosses;
        const char* what;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, "proper crossing"},
        {{0, 0}, {10, 0}, {5, 0}, {5, 5}, true, "one end touching"},
        {{0, 0}, {10, 0}, {10, 0}, {10, 5}, true, "end touching end"},
        {{0, 0}, {10, 0}, {2, 0}, {8, 0}, false, "collinear overlap"},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, "parallel"},
        {{0, 0}, {10, 0}, {11, -1}, {11, 1}, false, "beyond the end"},
        {{-2000000000, -2000000000},
         {2000000000, 2000000000},
         {-2000000000, 2000000000},
         {2000000000, -2000000000},
         true,
         "full 32-bit range"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentsIntersect(c.a, c.b, c.c, c.d), c.crosses) << c.what;
}

TEST(SegmentsIntersectTest, ClosingEdgeOfAPolygonCounts) {
    const TPtrList square = Polygons({kSquare});
    EXPECT_TRUE(SegmentCrossesPolygons({-5, 5}, {5, 5}, square));
    EXPECT_FALSE(SegmentCrossesPolygons({2, 2}, {8, 8}, square));
    EXPECT_TRUE(SegmentCrossesPolygons({5, 5}, {15, 5}, square));
}

TEST(PointInPolygonTest, Square) {
    EXPECT_TRUE(IsPointInsidePolygon({5, 5}, kSquare));
    EXPECT_FALSE(IsPointInsidePolygon({0, 5}, kSquare));
    EXPECT_FALSE(IsPointInsidePolygon({10, 5}, kSquare));
    EXPECT_FALSE(IsPointInsidePolygon({15, 5}, kSquare));
    EXPECT_FALSE(IsPointInsidePolygon({5, 5}, TPointList{{0, 0}, {10, 10}}));
}

TEST(PointInPolygonTest, PeakCountsTwice) {
    // A W-shaped outline: the middle vertex (10, 0) is a peak on the line y = 0.
    const TPointList w{{0, 10}, {5, -10}, {10, 0}, {15, -10}, {20, 10}};
    EXPECT_FALSE(IsPointInsidePolygon({10, 0}, w));
    EXPECT_TRUE(IsPointInsidePolygon({6, 0}, w));
    EXPECT_TRUE(IsPointInsidePolygon({14, 0}, w));
}

// Collecting the corner of a step once from its slanted or vertical edge and
// once more from the horizontal edge after it would count the step twice:
// (15, 10) would come out outside this L although it is well inside.
TEST(PointInPolygonTest, PointLevelWithAStepIsInside) {
    const TPointList l{{0, 0}, {20, 0}, {20, 20}, {10, 20}, {10, 10}, {0, 10}};
    EXPECT_TRUE(IsPointInsidePolygon({15, 10}, l));
    EXPECT_FALSE(IsPointInsidePolygon({25, 10}, l));
    EXPECT_FALSE(IsPointInsidePolygon({5, 10}, l)) << "on the step's edge";
    EXPECT_FALSE(IsPointInsidePolygon({-5, 10}, l));
    EXPECT_FALSE(IsPointInsidePolygon({5, 0}, l)) << "on the top edge";
}

TEST(PointInPolygonTest, InnerPolygonIsAHole) {
    const TPtrList nested =
        Polygons({{{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}});
    EXPECT_TRUE(IsPointInsidePolygons({5, 5}, nested));
    EXPECT_FALSE(IsPointInsidePolygons({15, 15}, nested));
}

TEST(PolygonListTest, SplitAtSeparators) {
    struct Case {
        TPointList flat;
        size_t polygons;
        bool complete;
        const char* what;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, kSep, {5, 5}, {6, 5}, {6, 6}}, 2, true, "two triangles"},
        {{{0, 0}, {1, 0}, kSep, {5, 5}, {6, 5}, {6, 6}}, 2, false, "a two-point polygon"},
        {{kSep, {0, 0}, {1, 0}, {1, 1}, kSep, kSep, {5, 5}, {6, 5}, {6, 6}, kSep},
         2,
         true,
         "separators at the ends"},
        {{}, 0, true, "empty"},
    };
    for (const Case& c : cases) {
        TPtrList out;
        EXPECT_EQ(SplitPolygonList(c.flat, out), c.complete) << c.what;
        EXPECT_EQ(out.Count(), c.polygons) << c.what;
    }
}

TEST(PolygonListTest, FlattenAndSplitGiveTheNonEmptyPolygonsBack) {
    const TPtrList polygons = Polygons({kSquare, {}, {{20, 20}, {30, 20}, {25, 30}}});
    TPointList flat;
    PolygonsToPointList(polygons, flat);
    EXPECT_EQ(flat.size(), 8u);
    EXPECT_EQ(flat[4], kSep);
    TPtrList back;
    EXPECT_TRUE(SplitPolygonList(flat, back));
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_EQ(*back.At(0), kSquare);
    EXPECT_EQ(back.At(1)->size(), 3u);
}

TEST(PolygonListTest, OffsetsAndPointLookup) {
    const TPtrList polygons = Polygons({kSquare, {{20, 20}, {30, 20}, {25, 30}}});
    EXPECT_EQ(PolygonPointOffset(polygons, 0, 7), 7);
    EXPECT_EQ(PolygonPointOffset(polygons, 1, 7), 12);
    EXPECT_EQ(PolygonPointOffset(polygons, 9, 0), 9);
    EXPECT_EQ(GetPolygonPoint(polygons, 1, 2), wxPoint(25, 30));
    EXPECT_EQ(GetPolygonPoint(polygons, 2, 0), wxPoint(-1, -1));
    EXPECT_EQ(GetPolygonPoint(polygons, 0, -1), wxPoint(-1, -1));
    EXPECT_EQ(GetPolygonPoint(polygons, 0, 4), wxPoint(-1, -1));
}

TEST(BoundingRectTest, InclusiveExtents) {
    EXPECT_EQ(PointsBoundingRect({{2, 3}, {10, -4}}), TRect(2, -4, 9, 8));
    EXPECT_EQ(PointsBoundingRect({}), TRect());
    EXPECT_EQ(PolygonsBoundingRect(Polygons({kSquare, {{20, 20}, {30, 25}, {25, 30}}})), TRect(0, 0, 31, 31));
    EXPECT_EQ(PolygonsBoundingRect(Polygons({})), TRect());
}

TEST(NearSearchTest, PointsWithinTheSquare) {
    const TPointList points{{10, 10}, {50, 50}};
    EXPECT_EQ(FindPointNear({50, 50}, points, 6, 3), 1);
    EXPECT_EQ(FindPointNear({47, 53}, points, 6, 3), 1);
    EXPECT_EQ(FindPointNear({46, 50}, points, 6, 3), -1);
    int32_t polygon = -1, point = -1;
    EXPECT_TRUE(FindPolygonPointNear({21, 19}, Polygons({kSquare, {{20, 20}, {30, 20}, {25, 30}}}), polygon,
                                     point, 4, 2));
    EXPECT_EQ(polygon, 1);
    EXPECT_EQ(point, 0);
}

TEST(NearSearchTest, EdgesIncludingTheClosingOne) {
    const TPtrList polygons = Polygons({kSquare});
    int32_t polygon = -1, insert = -1;
    wxPoint on;
    ASSERT_TRUE(FindNearestPolygonEdge({5, 1}, polygons, polygon, insert, on));
    EXPECT_EQ(insert, 1);
    EXPECT_EQ(on, wxPoint(5, 0));
    ASSERT_TRUE(FindNearestPolygonEdge({1, 6}, polygons, polygon, insert, on));
    EXPECT_EQ(insert, 4) << "the closing edge inserts after the last point";
    EXPECT_EQ(on, wxPoint(0, 6));
    EXPECT_FALSE(FindNearestPolygonEdge({5, 5}, polygons, polygon, insert, on));
}

TEST(NearSearchTest, ContainingShapeIncludesEdges) {
    const std::vector<TRect> shapes{TRect(0, 0, 10, 10), TRect(20, 0, 5, 5)};
    EXPECT_EQ(FindContainingShape({10, 10}, shapes), 0);
    EXPECT_EQ(FindContainingShape({22, 2}, shapes), 1);
    EXPECT_EQ(FindContainingShape({15, 2}, shapes), -1);
}

TEST(WalkTriangleTest, ContainmentAndArea) {
    const WalkTriangle triangle({0, 0}, {10, 0}, {0, 10});
    EXPECT_DOUBLE_EQ(std::fabs(triangle.Area()), 50);
    EXPECT_TRUE(TriangleContainsPoint(triangle, {2, 2}));
    EXPECT_TRUE(TriangleContainsPoint(triangle, {5, 5}));
    EXPECT_FALSE(TriangleContainsPoint(triangle, {6, 6}));
    EXPECT_TRUE(triangle.ContainsWithin(5.5, 5.5, 0.2));
    EXPECT_FALSE(TriangleContainsPoint(WalkTriangle({0, 0}, {5, 5}, {10, 10}), {5, 5}));
}

TEST(WalkTriangleTest, ClosestPointByRegion) {
    const WalkTriangle triangle({0, 0}, {10, 0}, {0, 10});
    struct Case {
        double px, py, cx, cy;
    } cases[] = {{-3, -4, 0, 0}, {5, -5, 5, 0}, {8, 8, 5, 5}, {2, 2, 2, 2}, {12, -1, 10, 0}, {-2, 5, 0, 5}};
    for (const Case& c : cases) {
        double x, y;
        triangle.ClosestPointOnTriangle(c.px, c.py, x, y);
        EXPECT_DOUBLE_EQ(x, c.cx) << c.px << "," << c.py;
        EXPECT_DOUBLE_EQ(y, c.cy) << c.px << "," << c.py;
    }
}

} // namespace
