// The way border union: overlapping squares become one outline, a square
// inside another comes back as a hole, touching squares stay apart, chains
// merge pass by pass, a degenerate pair ends the passes, and the border is
// written back as one undoable command, an empty one too.

#include "../../window/tests/EditorFixture.h"

#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/geometry/PolygonGeometry.h"
#include "workspaces/WayBorderUnion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

TPointList Square(int32_t x, int32_t y, int32_t size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// The polygon's area, counter-clockwise positive.
int64_t Area(const TPointList& polygon) {
    int64_t twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const wxPoint& a = polygon[i];
        const wxPoint& b = polygon[(i + 1) % polygon.size()];
        twice += int64_t(a.x) * b.y - int64_t(b.x) * a.y;
    }
    return twice / 2;
}

std::vector<int64_t> Areas(const std::vector<TPointList>& polygons) {
    std::vector<int64_t> areas;
    for (const TPointList& polygon : polygons) areas.push_back(std::abs(Area(polygon)));
    return areas;
}

TEST(WayBorderUnion, OverlapsMergeAndTouchingOrContainedPolygonsStay) {
    const struct {
        const char* name;
        std::vector<TPointList> border;
        std::vector<int64_t> areas; // of the merged polygons, in order
    } cases[] = {
        {"two overlapping squares", {Square(0, 0, 10), Square(5, 5, 10)}, {175}},
        {"edge-sharing squares", {Square(0, 0, 10), Square(10, 0, 10)}, {100, 100}},
        {"a hole and an overlap", {Square(0, 0, 100), Square(40, 40, 10), Square(90, 0, 20)}, {10200, 100}},
        {"a chain of three", {Square(0, 0, 10), Square(8, 0, 10), Square(16, 0, 10)}, {260}},
        {"apart", {Square(0, 0, 10), Square(50, 50, 10)}, {100, 100}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<TPointList> merged = c.border;
        MergeOverlappingPolygons(merged);
        EXPECT_EQ(Areas(merged), c.areas) << c.name;
    }
    // Untouched polygons keep their points.
    std::vector<TPointList> apart{Square(0, 0, 10), Square(10, 0, 10)};
    MergeOverlappingPolygons(apart);
    EXPECT_EQ(apart, (std::vector<TPointList>{Square(0, 0, 10), Square(10, 0, 10)}));
}

// A zero-area pair whose union gives both back: the passes end instead of
// merging it for ever.
TEST(WayBorderUnion, ADegeneratePairEndsThePasses) {
    std::vector<TPointList> border{{{0, 0}, {10, 0}, {20, 0}}, {{5, 0}, {15, 0}, {25, 0}}, Square(100, 100, 5)};
    const auto started = std::chrono::steady_clock::now();
    MergeOverlappingPolygons(border);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_LE(border.size(), 3u);
}

class WayBorderCommandTest : public EditorDataTest {
protected:
    TTesObjRef WaySystem(int32_t id) {
        TTesObjRef made;
        while (made.IsEmpty() || made.GetRef().objectId < id) made = data->CreateObject(eWaySystems, TTesObjRef(), -1, true);
        return made;
    }
    std::string Newest() const {
        TCommandQueue* queue = CommandQueue();
        return queue->CommandAt(queue->Count() - 1)->CommandString().ToUtf8();
    }
};

TEST_F(WayBorderCommandTest, TheBorderIsWrittenBackAsOneUndoableCommand) {
    const TTesObjRef waySystem = WaySystem(5);
    ASSERT_EQ(waySystem.GetRef().objectId, 5);
    EXPECT_EQ(WayBorderCommand(waySystem, {{10, 20}, {30, 40}}).Text().ToUtf8(),
              "setValue(VWaySystemBorder,{{x=10,y=20},{x=30,y=40}},'(29,5)')");
    UniteWayBorder(waySystem);
    EXPECT_EQ(Newest(), "setValue(VWaySystemBorder,{},'(29,5)')");
    TPointList two = Square(0, 0, 10);
    two.push_back({kPolygonSeparator, kPolygonSeparator});
    for (const wxPoint& p : Square(5, 5, 10)) two.push_back(p);
    TTesObjRef target = waySystem;
    ASSERT_TRUE(target.SetPoints(xn::WaySystemBorder, two, kSetAlways));
    const size_t queued = CommandQueue()->Count();
    UniteWayBorder(waySystem);
    ASSERT_EQ(CommandQueue()->Count(), queued + 1);
    TPointList merged;
    waySystem.GetPoints(xn::WaySystemBorder, merged);
    EXPECT_EQ(std::count(merged.begin(), merged.end(), wxPoint(kPolygonSeparator, kPolygonSeparator)), 0);
    EXPECT_EQ(std::abs(Area(merged)), 175);
    ASSERT_TRUE(CommandQueue()->Undo());
    waySystem.GetPoints(xn::WaySystemBorder, merged);
    EXPECT_EQ(merged, two);
    // An empty object writes nothing.
    const size_t after = CommandQueue()->Count();
    UniteWayBorder(TTesObjRef());
    EXPECT_EQ(CommandQueue()->Count(), after);
}

} // namespace
