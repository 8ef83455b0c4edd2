// Walkability decided exactly: legs along walls, to corners and through
// corners, points on edges, and the node limit of the border search.
#include <gtest/gtest.h>

#include <cmath>

#include "WayData.h"
#include "game/objects/TBorderPathSearch.h"
#include "game/objects/WalkableArea.h"
#include "platform/tests/LogCapture.h"

namespace {

// Points on the border are decided by side: with y growing downwards, x = 0 and y = 10 belong to
// the square, while x = 10 and y = 0 do not.
TEST(PointInPolygonTest, LeftAndLowerEdgesAreInside) {
    const TPointList square = Box(0, 0, 10, 10);
    struct Case {
        wxPoint p;
        bool inside;
    } cases[] = {{{5, 5}, true},  {{0, 5}, true},   {{10, 5}, false}, {{5, 10}, true},
                 {{5, 0}, false}, {{11, 5}, false}, {{-1, 5}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PointInPolygon(c.p.x, c.p.y, square), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(PointInPolygon(0, 0, {}));
}

// Nesting depth decides, with no marking of holes: (10,10) lies in one box and is inside, (30,30)
// in two and is outside, (50,50) in three and is inside again.
TEST(IsInsideBordersTest, HolesAndIslands) {
    const TPtrList borders = Polygons({Box(0, 0, 100, 100), Box(20, 20, 80, 80), Box(40, 40, 60, 60)});
    EXPECT_TRUE(IsInsideBorders(10, 10, borders));
    EXPECT_FALSE(IsInsideBorders(30, 30, borders));
    EXPECT_TRUE(IsInsideBorders(50, 50, borders));
}

// A room with a square pillar and a diamond-shaped hole whose corners lie on
// the lines x = 300 and y = 80.
class WalkableLegs : public ::testing::Test {
protected:
    const TPtrList borders = Polygons(
        {Box(0, 0, 400, 400), Box(150, 150, 250, 250), {{300, 50}, {330, 80}, {300, 110}, {270, 80}}});
};

// The rows tell legs that touch or follow a border from legs that enter an obstacle. (100,200) to
// (200,100) runs on x + y = 300 and meets the pillar only at (150,150), which is allowed; (300,20)
// to (300,80) passes the diamond's corner at (300,50) and ends at its centre, which is not.
TEST_F(WalkableLegs, Table) {
    struct Case {
        wxPoint a, b;
        bool walkable;
        const char* what;
    } cases[] = {
        {{0, 0}, {400, 0}, true, "along a whole wall"},
        {{50, 0}, {100, 0}, true, "along part of a wall"},
        {{300, 0}, {500, 0}, false, "along a wall and out of the room"},
        {{100, 100}, {150, 150}, true, "to a pillar corner"},
        {{150, 150}, {250, 150}, true, "along a pillar side"},
        {{150, 150}, {250, 250}, false, "across the pillar"},
        {{100, 200}, {200, 100}, true, "grazing a pillar corner"},
        {{300, 20}, {300, 80}, false, "through the diamond's corner into it"},
        {{300, 20}, {300, 140}, false, "through two corners of the diamond"},
        {{240, 50}, {360, 50}, true, "touching the diamond's corner from outside"},
        {{200, 80}, {370, 80}, false, "through the diamond's side corners"},
        {{0, 300}, {100, 300}, true, "from a point on a wall inwards"},
        {{100, 300}, {400, 300}, true, "to a point on a wall"},
        {{100, 300}, {100, 300}, true, "no length, inside"},
        {{500, 500}, {600, 600}, false, "outside"},
        {{200, 200}, {200, 200}, false, "no length, in the pillar"},
        {{100, 100}, {kWalkableCoordinateLimit + 1, 100}, false, "beyond the coordinate limit"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSegmentWalkable(c.a, c.b, borders), c.walkable) << c.what;
        // Swapping the ends must not change the answer, so a side test that depends on direction
        // fails here even if the first check passes.
        EXPECT_EQ(IsSegmentWalkable(c.b, c.a, borders), c.walkable) << c.what << " (reversed)";
    }
}

// Rounded cross products blocked legs that end on a corner for some
// directions and not others. From every direction within 57 pixels a leg to
// a corner is walkable unless it starts outside the room or inside the
// obstacle's angle at that corner (then it crosses the obstacle).
TEST_F(WalkableLegs, LegsToACornerFromEveryDirection) {
    // inAngle describes the open wedge that the obstacle fills at its corner. The comparisons are
    // strict because a leg along a side stays walkable: from (340,90) to (300,50) both sides of
    // the third test are 40, so the point is not in the angle although the leg follows the
    // diamond's edge.
    struct Corner {
        wxPoint at;
        bool (*inAngle)(const wxPoint&);
    } corners[] = {
        {{150, 150}, [](const wxPoint& p) { return p.x > 150 && p.y > 150; }},
        {{250, 250}, [](const wxPoint& p) { return p.x < 250 && p.y < 250; }},
        {{300, 50}, [](const wxPoint& p) { return p.y - 50 > std::abs(p.x - 300); }},
        {{270, 80}, [](const wxPoint& p) { return p.x - 270 > std::abs(p.y - 80); }},
    };
    for (const Corner& corner : corners)
        for (int degrees = 0; degrees < 360; ++degrees) {
            const double angle = degrees * M_PI / 180;
            const wxPoint from(corner.at.x + static_cast<int>(std::lround(57 * std::cos(angle))),
                               corner.at.y + static_cast<int>(std::lround(57 * std::sin(angle))));
            // At 270 degrees the corner (300,50) gives the start (300,-7), which is outside the
            // room and must be refused.
            const bool inRoom = from.x >= 0 && from.x <= 400 && from.y >= 0 && from.y <= 400;
            EXPECT_EQ(IsSegmentWalkable(from, corner.at, borders), inRoom && !corner.inAngle(from))
                << corner.at.x << "," << corner.at.y << " from " << degrees;
        }
}

TEST_F(WalkableLegs, DestinationInAHoleIsRefused) {
    TPointList path;
    // (300,80) is the diamond's centre, so no leg may end there, and the refusal has to leave no
    // partial path behind.
    EXPECT_FALSE(FindPathAlongBorders(borders, path, {300, 20}, {300, 80}));
    EXPECT_TRUE(path.empty());
}

TEST(BorderSearchTest, RefusesMoreNodesThanItsLimitWithALogLine) {
    // The node count is the circle's corners, the box's four, the start and the destination: 995 +
    // 4 + 2 = 1001 is refused, 994 + 4 + 2 = 1000 is accepted. The box blocks the straight leg, so
    // the search has to use its nodes.
    auto borders = [](int circleCorners) {
        TPointList circle;
        for (int i = 0; i < circleCorners; ++i) {
            const double angle = 2 * M_PI * i / circleCorners;
            circle.emplace_back(static_cast<int>(std::lround(2000 + 1500 * std::cos(angle))),
                                static_cast<int>(std::lround(2000 + 1500 * std::sin(angle))));
        }
        return Polygons({circle, Box(1900, 1900, 2100, 2100)});
    };
    TPointList path;
    {
        LogCapture log;
        EXPECT_FALSE(FindPathAlongBorders(borders(995), path, {1800, 2000}, {2200, 2000}));
        EXPECT_NE(log.Text().find("exceed the path search's limit"), std::string::npos);
    }
    LogCapture log;
    EXPECT_TRUE(FindPathAlongBorders(borders(994), path, {1800, 2000}, {2200, 2000}));
    // The path holds the start and two corners of the box; after a detour the destination is not
    // part of it.
    EXPECT_EQ(path.size(), 3u);
    EXPECT_EQ(log.Text().find("limit"), std::string::npos);
}

} // namespace
