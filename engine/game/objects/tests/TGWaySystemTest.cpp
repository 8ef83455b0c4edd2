// The way system of a character: loading borders and way points, the
// planners (through way points, around the borders, sliding along a wall),
// stepping along a plan, and the triangles' answers.
#include <gtest/gtest.h>

#include <cmath>

#include "WayData.h"
#include "game/objects/TGWaySystem.h"
#include "game/objects/WalkableArea.h"
#include "platform/tests/LogCapture.h"

namespace {

// Two thin walls in a long room: W1 hangs from the top with a gap below it,
// W2 stands up from the bottom with a gap above it.
class RowOfWayPoints : public ::testing::Test {
protected:
    // Points and links must be in place before Load reads them. The first box is the room, the
    // other two stand inside it. a lies in the gap under the first wall and b in the gap over the
    // second.
    void SetUp() override {
        data.SetBorders({Box(0, 0, 900, 300), Box(200, 10, 210, 220), Box(500, 80, 510, 290)});
        a = data.AddPoint({205, 260});
        b = data.AddPoint({505, 45});
        c = data.AddPoint({800, 150});
        TWayData::Link(a, b);
        TWayData::Link(b, c);
        ASSERT_TRUE(way.Load(data.waySystem));
    }
    TWayData data;
    TTesObjRef a, b, c;
    TGWaySystem way;
    const wxPoint destination{700, 250};
};

TEST_F(RowOfWayPoints, StartSeeingOnlyTheFirstWalksItThenStraight) {
    const wxPoint start(100, 100);
    ASSERT_TRUE(way.IsSegmentBlocked(start, destination));
    EXPECT_EQ(way.FindNearestWayPoint(destination).Get(), c.Get());
    ASSERT_TRUE(way.PlanPath(c, start, destination));
    // The target c is left out: b already sees the destination, because the line from (505, 45) is
    // at y 50 where it passes the wall's right side at x 510, above the wall's top at 80. The
    // start is not part of this kind of plan either.
    EXPECT_EQ(way.GetPath(), (TPointList{{205, 260}, {505, 45}}));
    EXPECT_EQ(way.GetPathIndex(), 0);
    EXPECT_FALSE(way.HasFinalStop());
    EXPECT_EQ(way.GetDestination(), destination);
    // The line to a passes x 200 at about y 252, below the wall's end at 220. The line to b passes
    // there at about y 86 and hits the wall.
    ASSERT_EQ(way.GetVisibleWayPoints().size(), 1u);
}

TEST_F(RowOfWayPoints, StartSeeingTheSecondStartsThere) {
    // This start sees a as well, through the gap under the first wall, but the plan must not lead
    // back to it.
    ASSERT_TRUE(way.PlanPath(c, {230, 200}, destination));
    EXPECT_EQ(way.GetPath(), (TPointList{{505, 45}}));
    EXPECT_EQ(way.GetDestination(), destination);
}

TEST_F(RowOfWayPoints, UnlinkedTargetIsRefused) {
    const TTesObjRef lonely = data.AddPoint({850, 280});
    // SetUp loaded the way system before this point was added, so it has to be loaded again.
    ASSERT_TRUE(way.Load(data.waySystem));
    EXPECT_FALSE(way.PlanPath(lonely, {100, 100}, destination));
    EXPECT_TRUE(way.GetPath().empty());
    EXPECT_FALSE(way.AreWayPointsConnected(a, lonely));
}

TEST_F(RowOfWayPoints, StepsFollowThePlanLegByLeg) {
    ASSERT_TRUE(way.PlanPath(c, {100, 100}, destination));
    float x = 100, y = 100;
    std::vector<wxPoint> legStarts;
    bool arrived = false;
    // The way is about 844 pixels long, so some 121 steps of 7 are enough. The limit of 1000
    // merely keeps a walk that fails to arrive from looping forever.
    for (int frame = 0; frame < 1000 && !arrived; ++frame) {
        // Step writes a direction when a leg begins and otherwise leaves the variable alone.
        // Resetting it to -1 each frame is what makes the beginnings of legs countable.
        int direction = -1;
        arrived = way.Step(x, y, direction, 7);
        if (direction >= 0) legStarts.emplace_back(int(x), int(y));
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(wxPoint(int(x), int(y)), destination);
    // The first leg, the way points, and the straight rest to the destination.
    EXPECT_EQ(legStarts.size(), 3u);
    // After the last way point the walk has turned into a direct one, with no plan left to follow.
    EXPECT_TRUE(way.IsDirect());
}

// A square room with a square pillar in the middle.
class RoomWithPillar : public ::testing::Test {
protected:
    void SetUp() override { data.SetBorders({Box(0, 0, 400, 400), Box(150, 150, 250, 250)}); }
    // Linked way points left of and above the pillar; gives the one above.
    TTesObjRef LoadLeftAndTopWayPoints() {
        const TTesObjRef left = data.AddPoint({100, 200});
        const TTesObjRef top = data.AddPoint({200, 100});
        TWayData::Link(left, top);
        // EXPECT_TRUE is needed here because ASSERT_TRUE returns without a value, which does not
        // compile in a function that returns a reference object.
        EXPECT_TRUE(way.Load(data.waySystem));
        return top;
    }
    TWayData data;
    TGWaySystem way;
};

TEST_F(RoomWithPillar, LoadFindsTheHoleAndTriangulatesAroundIt) {
    ASSERT_TRUE(way.Load(data.waySystem));
    ASSERT_EQ(way.GetHoles().size(), 2u);
    // The holes are listed per border, by index: border 0, the room, contains border 1, the
    // pillar, which itself contains nothing.
    EXPECT_EQ(way.GetHoles()[0], std::vector<int>{1});
    EXPECT_TRUE(way.GetHoles()[1].empty());
    double area = 0;
    for (const WalkTriangle& triangle : way.GetWalkableTriangles())
        area += std::fabs(triangle.Area());
    // Triangles that overlap, leave a gap or cover the pillar would change the sum from 160000 -
    // 10000 = 150000. Taking absolute values above makes the corner order of a triangle
    // irrelevant.
    EXPECT_DOUBLE_EQ(area, 400 * 400 - 100 * 100);
}

TEST_F(RoomWithPillar, NoWayPointsMeansStraightOrNothing) {
    ASSERT_TRUE(way.Load(data.waySystem));
    EXPECT_FALSE(way.IsSegmentBlocked({50, 50}, {350, 50})) << "a free line is walked straight";
    const wxPoint start(100, 200), destination(300, 200);
    ASSERT_TRUE(way.IsSegmentBlocked(start, destination));
    EXPECT_TRUE(way.FindNearestWayPoint(destination).IsNull());
    EXPECT_FALSE(way.PlanPath(TTesObjRef(), start, destination)) << "no detour without way points";
    EXPECT_TRUE(way.GetPath().empty());
    // An index of -1 marks that there is no plan; a fresh plan starts at index 0.
    EXPECT_EQ(way.GetPathIndex(), -1);
}

TEST_F(RoomWithPillar, NoWayPointInSightGoesAroundTwoCorners) {
    // The point lies beyond the room's left wall at x 0, so the start cannot see it. It still
    // serves as a target that is not null, which the planner needs to try the borders.
    const TTesObjRef outside = data.AddPoint({-100, 200});
    ASSERT_TRUE(way.Load(data.waySystem));
    const wxPoint start(100, 200), destination(300, 200);
    ASSERT_TRUE(way.PlanPath(outside, start, destination));
    ASSERT_EQ(way.GetPath().size(), 3u);
    // Unlike a plan through way points, a plan around the borders begins with the start itself.
    EXPECT_EQ(way.GetPath()[0], start);
    const bool above = way.GetPath()[1] == wxPoint(150, 150) && way.GetPath()[2] == wxPoint(250, 150);
    const bool below = way.GetPath()[1] == wxPoint(150, 250) && way.GetPath()[2] == wxPoint(250, 250);
    // Both ways round measure about 71 + 100 + 71 = 242 pixels, so the test accepts either one.
    EXPECT_TRUE(above || below);
    EXPECT_FALSE(way.HasFinalStop());
    EXPECT_EQ(way.GetDestination(), destination);
}

TEST_F(RoomWithPillar, WalkEndsAtTheWayPointNearestAnUnseenDestination) {
    const TTesObjRef u = LoadLeftAndTopWayPoints();
    // The line from u just touches the pillar's corner (250, 150): no way point sees it.
    const wxPoint destination(300, 200);
    // The distance from u is about 141, against 200 from the left point.
    ASSERT_EQ(way.FindNearestWayPoint(destination).Get(), u.Get());
    ASSERT_TRUE(way.PlanPath(u, {50, 200}, destination));
    // The start sees the upper point directly, since the line passes x 150 at about y 133, above
    // the pillar. The left point is therefore skipped.
    EXPECT_EQ(way.GetPath(), (TPointList{{200, 100}}));
    EXPECT_TRUE(way.HasFinalStop());
    // With a final stop the requested destination is replaced by the last way point, so callers
    // must read back where the walk really ends.
    EXPECT_EQ(way.GetDestination(), wxPoint(200, 100));
}

TEST_F(RoomWithPillar, StandingOnTheTargetWalksStraightWhenTheLineIsFree) {
    const TTesObjRef u = LoadLeftAndTopWayPoints();
    const wxPoint destination(300, 200);
    // Touching the corner (250, 150) counts as blocked here, yet the plan below holds the
    // destination alone.
    ASSERT_TRUE(way.IsSegmentBlocked({200, 100}, destination));
    ASSERT_TRUE(way.PlanPath(u, {200, 100}, destination));
    EXPECT_EQ(way.GetPath(), (TPointList{destination}));
    EXPECT_FALSE(way.HasFinalStop());
    EXPECT_EQ(way.GetDestination(), destination);
}

TEST_F(RoomWithPillar, StandingOnTheTargetGoesAlongTheBordersWhenBlocked) {
    const TTesObjRef t = data.AddPoint({100, 200});
    ASSERT_TRUE(way.Load(data.waySystem));
    const wxPoint destination(300, 200);
    ASSERT_TRUE(way.PlanPath(t, {100, 200}, destination));
    // The start and two pillar corners: the straight line at y 200 runs through the middle of the
    // pillar, and no other way point exists.
    ASSERT_EQ(way.GetPath().size(), 3u);
    EXPECT_EQ(way.GetPath()[0], wxPoint(100, 200));
    EXPECT_EQ(way.GetDestination(), destination);
    EXPECT_FALSE(way.HasFinalStop());
}

TEST_F(RoomWithPillar, ClampPullsNearPointsOntoTheEdge) {
    ASSERT_TRUE(way.Load(data.waySystem));
    EXPECT_EQ(way.ClampToWalkable({100, 405}), wxPoint(100, 400));
    // 20 pixels outside is too far to be pulled in, and the point comes back unchanged, so callers
    // cannot take the result as walkable without checking.
    EXPECT_EQ(way.ClampToWalkable({100, 420}), wxPoint(100, 420));
    EXPECT_EQ(way.ClampToWalkable({100, 100}), wxPoint(100, 100));
    // The top edge is 5 pixels away and the others at least 50, so the point moves up, out of the
    // hole.
    EXPECT_EQ(way.ClampToWalkable({200, 155}), wxPoint(200, 150)) << "5 pixels into the pillar";
}

TEST_F(RoomWithPillar, PadPushIntoAWallTurnsButAtAnAngleSlides) {
    ASSERT_TRUE(way.Load(data.waySystem));
    // One pixel above the room's bottom wall at y 400.
    const wxPoint start(100, 399);
    EXPECT_FALSE(way.PlanSlide(start, {100, 419})) << "straight into the wall";
    EXPECT_TRUE(way.GetPath().empty());
    ASSERT_TRUE(way.PlanSlide(start, {117, 409})) << "30 degrees to the wall";
    // The push is 17 right and 10 down, about 19.7 long. It becomes 19 pixels along the wall,
    // ending 2 pixels inside the edge.
    EXPECT_EQ(way.GetDestination(), wxPoint(119, 398));
    EXPECT_EQ(way.GetPath(), (TPointList{{119, 398}}));
    // A push away from the wall meets nothing and keeps its exact end point.
    ASSERT_TRUE(way.PlanSlide(start, {90, 380}));
    EXPECT_EQ(way.GetDestination(), wxPoint(90, 380));
    EXPECT_FALSE(way.PlanSlide({100, 600}, {100, 620})) << "the start is far outside";
}

TEST(TGWaySystemTest, EmptyWaySystemWalksStraight) {
    TGWaySystem way;
    // A null reference makes Load fail, but the object stays usable: without borders nothing
    // blocks or clamps, and the scale falls back to 100.
    EXPECT_FALSE(way.Load(TTesObjRef()));
    EXPECT_FALSE(way.IsSegmentBlocked({0, 0}, {500, 500}));
    EXPECT_TRUE(way.FindNearestWayPoint({1, 1}).IsNull());
    EXPECT_EQ(way.ClampToWalkable({7, 7}), wxPoint(7, 7));
    EXPECT_FLOAT_EQ(way.GetScaleAt({1, 1}), 100);
}

TEST(TGWaySystemTest, BordersNeedThreePoints) {
    TWayData data;
    data.waySystem.SetPoints(xn::WaySystemBorder, TPointList{{0, 0}, {10, 10}}, kSetAlways);
    TGWaySystem way;
    EXPECT_FALSE(way.Load(data.waySystem));
}

TEST(TGWaySystemTest, BordersOutOfRangeAreRefusedWithALogLine) {
    TWayData data;
    data.SetBorders({{{0, 0}, {kWalkableCoordinateLimit + 1, 0}, {0, 100}}});
    // The capture has to exist before Load, which writes the line.
    LogCapture log;
    TGWaySystem way;
    EXPECT_FALSE(way.Load(data.waySystem));
    EXPECT_TRUE(way.GetBorders().IsEmpty());
    EXPECT_NE(log.Text().find("no walkable area"), std::string::npos);
}

TEST(TGWaySystemTest, CrossingBorderGetsNoTrianglesAndALogLine) {
    TWayData data;
    // The first and third edges cross at (50, 50).
    data.SetBorders({{{0, 0}, {100, 100}, {100, 0}, {0, 100}}});
    LogCapture log;
    TGWaySystem way;
    // Load still succeeds and keeps the border, so success does not guarantee that there are
    // triangles.
    EXPECT_TRUE(way.Load(data.waySystem));
    EXPECT_TRUE(way.GetWalkableTriangles().empty());
    EXPECT_EQ(way.GetBorders().Count(), 1u);
    EXPECT_NE(log.Text().find("crosses itself"), std::string::npos);
}

TEST(TGWaySystemTest, BlockedSegments) {
    TWayData data;
    data.SetBorders({Box(0, 0, 100, 100)});
    TGWaySystem way;
    ASSERT_TRUE(way.Load(data.waySystem));
    struct Case {
        wxPoint a, b;
        bool blocked;
        const char* what;
    } cases[] = {
        {{50, 50}, {150, 50}, true, "through a wall"},
        {{50, 50}, {100, 50}, true, "ending on a wall"},
        {{20, 20}, {80, 80}, false, "inside"},
        {{50, 50}, {50, 50}, false, "no length, inside"},
        {{100, 50}, {100, 50}, true, "no length, on a wall"},
    };
    // Touching a wall is enough to block, even for a segment without length.
    for (const Case& c : cases)
        EXPECT_EQ(way.IsSegmentBlocked(c.a, c.b), c.blocked) << c.what;
}

TEST(TGWaySystemTest, NearestAndVisibleWayPoints) {
    TWayData data;
    data.SetBorders({Box(0, 0, 300, 300), Box(100, 100, 200, 200)});
    const TTesObjRef left = data.AddPoint({50, 150});
    const TTesObjRef right = data.AddPoint({250, 150});
    const TTesObjRef top = data.AddPoint({150, 50});
    TGWaySystem way;
    ASSERT_TRUE(way.Load(data.waySystem));
    // The point is the pillar's centre, 100 pixels from each way point. Walls play no part in this
    // search.
    EXPECT_EQ(way.FindNearestWayPoint({150, 150}).Get(), left.Get()) << "equal distances: the earlier";
    EXPECT_EQ(way.FindNearestWayPoint({240, 140}).Get(), right.Get());
    TObjectVector seen;
    // Left and top are equally far, about 110 pixels, and the earlier one is returned. The line to
    // the right point runs into the pillar. The list keeps the order in which the points were
    // added.
    EXPECT_EQ(way.FindVisibleWayPoints({40, 40}, seen).Get(), left.Get());
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Get(), top.Get());
}

TEST(TGWaySystemTest, ConnectionFollowsRelationsOneWay) {
    TWayData data;
    const TTesObjRef a = data.AddPoint({0, 0}), b = data.AddPoint({10, 0}), c = data.AddPoint({20, 0});
    const TTesObjRef d = data.AddPoint({30, 0});
    TWayData::Lead(a, b);
    TWayData::Lead(b, a);
    TWayData::Lead(b, c);
    TWayData::Lead(c, b);
    TWayData::Lead(d, a);
    TGWaySystem way;
    // The result is not checked: this system has no borders, and the test needs just its points.
    way.Load(data.waySystem);
    EXPECT_TRUE(way.AreWayPointsConnected(a, a));
    EXPECT_TRUE(way.AreWayPointsConnected(a, c));
    EXPECT_TRUE(way.AreWayPointsConnected(d, c));
    // The cycles a-b-c never reach d; the search ends all the same.
    EXPECT_FALSE(way.AreWayPointsConnected(a, d));
}

TEST(TGWaySystemTest, EqualEstimatesExpandTheLaterOfferFirst) {
    TWayData data;
    const TTesObjRef s = data.AddPoint({0, 0});
    const TTesObjRef l = data.AddPoint({-30, 40}), r = data.AddPoint({30, 40});
    const TTesObjRef t = data.AddPoint({0, 80});
    TWayData::Lead(s, l);
    TWayData::Lead(s, r);
    TWayData::Lead(l, t);
    TWayData::Lead(r, t);
    TObjectVector points;
    data.waySystem.GetLinks(xn::WaySystemPoints, 0, points);
    TWayPointGraph graph;
    graph.Build(points);
    TPointList path;
    ASSERT_TRUE(graph.Search(graph.IndexOf(s), graph.IndexOf(t), path));
    // Each leg is 50 long, so both middle points have the estimate 50 + 50 = 100. l is offered
    // first and r later, and r wins. Another order for ties would change the routes characters
    // take.
    EXPECT_EQ(path, (TPointList{{0, 0}, {30, 40}, {0, 80}}));
}

TEST(TGWaySystemTest, DirectWalkArrivesOnTheDestination) {
    TGWaySystem way;
    way.SetDirectDestination({10, 0});
    EXPECT_TRUE(way.IsDirect());
    EXPECT_FALSE(way.HasFinalStop());
    float x = 0, y = 0;
    int direction = -1;
    EXPECT_FALSE(way.Step(x, y, direction, 3));
    EXPECT_EQ(direction, 0);
    EXPECT_FLOAT_EQ(x, 3);
    direction = -1;
    EXPECT_FALSE(way.Step(x, y, direction, 3));
    EXPECT_EQ(direction, -1) << "no direction while moving";
    EXPECT_FALSE(way.Step(x, y, direction, 3));
    // x goes 3, 6, 9, 10: the fourth step is cut to the last pixel instead of overshooting to 12.
    EXPECT_TRUE(way.Step(x, y, direction, 3));
    EXPECT_FLOAT_EQ(x, 10);
    // Seen from (10, 20) the destination (10, 0) is straight up the screen. 0 points right, so
    // angles grow counter-clockwise although y grows downwards.
    EXPECT_EQ(way.GetDirectionToTarget({10, 20}), 90);
}

TEST(TGWaySystemTest, ScaleFollowsTheWayPoints) {
    TWayData data;
    data.AddPoint({100, 100}, 50);
    data.AddPoint({300, 300}, 100);
    TGWaySystem way;
    way.Load(data.waySystem);
    // Halfway between the points: 50 + 50 * 100 / 200 = 75.
    EXPECT_FLOAT_EQ(way.GetScaleAt({200, 200}), 75);
    // This position has the y of the first point and the x of the second, so the result tells
    // which axis is used.
    EXPECT_FLOAT_EQ(way.GetScaleAt({300, 100}), 50) << "by y";
    data.waySystem.SetInt(xn::WaySystemScaleInterpolation, 1, kSetAlways);
    // The test loads again so that the changed setting takes effect.
    way.Load(data.waySystem);
    EXPECT_FLOAT_EQ(way.GetScaleAt({300, 100}), 100) << "by x";
}

} // namespace
