// What the widgets ask their host to draw again: the soonest of the
// requests, the areas kept apart while they lie apart and joined when they
// meet, and a widget's own scope over what its parts ask for.

#include "ui/toolkit/RedrawRequests.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool Same(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class RedrawRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget() {
        std::vector<UiRect> areas;
        TakeRedrawRequest();
        TakeAreaRedraw(areas);
    }
};

TEST_F(RedrawRequestsTest, AreasApartStayApartAndThoseThatMeetOrComeNearAreJoined) {
    struct Case {
        const char* name;
        std::vector<UiRect> asked;
        std::vector<UiRect> kept;
    };
    const Case cases[] = {
        {"two apart", {{0, 0, 10, 10}, {100, 100, 10, 10}}, {{0, 0, 10, 10}, {100, 100, 10, 10}}},
        {"two that meet", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"two near", {{0, 0, 10, 10}, {20, 0, 10, 10}}, {{0, 0, 30, 10}}},
        // The third joins the first, whose bounds then reach the second.
        {"a join that reaches another",
         {{0, 0, 10, 10}, {60, 0, 10, 10}, {20, 0, 25, 10}},
         {{0, 0, 70, 10}}},
        {"more than a few become their bounds",
         {{0, 0, 1, 1}, {100, 0, 1, 1}, {200, 0, 1, 1}, {300, 0, 1, 1}, {400, 0, 1, 1}},
         {{0, 0, 401, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<UiRect> areas;
        for (const UiRect& area : c.asked) AddRedrawArea(areas, area);
        ASSERT_EQ(areas.size(), c.kept.size()) << c.name;
        for (size_t i = 0; i < areas.size(); ++i) EXPECT_TRUE(Same(areas[i], c.kept[i])) << c.name << " " << i;
    }
}

TEST_F(RedrawRequestsTest, AnAreaIsAskedForInTheWholePixelsThatHoldItAndTheSoonestTimeCounts) {
    RequestAreaRedraw({10.5f, 20.25f, 5.0f, 5.0f}, 500);
    RequestAreaRedraw({0, 0, 0, 10}, 0);
    RequestAreaRedraw({300, 300, 10, 10}, 10000);
    std::vector<UiRect> areas;
    const int64_t within = TakeAreaRedraw(areas);
    EXPECT_GT(within, 0) << "the empty area asks for nothing";
    EXPECT_LE(within, 500);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_TRUE(Same(areas[0], {10, 20, 6, 6}));
    EXPECT_EQ(TakeAreaRedraw(areas), -1) << "taken";
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(TakeRedrawRequest(), -1) << "an area is no request for the whole window";
}

// A canvas hears what its tools ask for, and nothing it asked for
// before them is lost.
TEST_F(RedrawRequestsTest, AScopeKeepsWhatIsAskedInsideApartAndGivesBackWhatCameBefore) {
    RequestRedraw(1000);
    RequestAreaRedraw({0, 0, 10, 10}, 1000);
    int64_t whole = -1, named = -1;
    std::vector<UiRect> inside;
    {
        RedrawRequestScope scope;
        RequestRedraw(16);
        RequestAreaRedraw({50, 50, 10, 10}, 33);
        whole = scope.Take();
        named = scope.TakeArea(inside);
        RequestRedraw(5);
    }
    EXPECT_GE(whole, 0);
    EXPECT_LE(whole, 16);
    EXPECT_GE(named, 0);
    EXPECT_LE(named, 33);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(Same(inside[0], {50, 50, 10, 10}));
    const int64_t before = TakeRedrawRequest();
    EXPECT_GT(before, 16) << "what came before, not what was left inside";
    std::vector<UiRect> areas;
    TakeAreaRedraw(areas);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_TRUE(Same(areas[0], {0, 0, 10, 10}));
}

} // namespace
