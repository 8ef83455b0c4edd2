/*
 * Checks how a paint control relates its area, view, scroll bounds, scroll position and origin.
 * The area size gives the default bounds, and the bounds less the view size limit what SetScrollX
 * and SetScrollY accept, so tests set the sizes before they scroll. The scroll is kept as a float
 * and also read as whole pixels, and together with the origin it maps a screen point into the
 * area.
 */
#include "render/backend/TPaintControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TPaintControlTest, StartsVisibleAndEmpty) {
    TPaintControl control;
    EXPECT_TRUE(control.IsVisible());
    EXPECT_FALSE(control.GetSecondFlag());
    EXPECT_EQ(control.GetAreaWidth(), 0);
    EXPECT_EQ(control.GetScrollBounds(), TRect(0, 0, 0, 0));
    EXPECT_EQ(control.GetScrollPosition(), wxPoint(0, 0));
}

// The upper limit is the area less the view. A view of 1000 on an area of 800 gives -200, so 300
// is first cut to -200 and then raised to 0. Applying the lower limit first would leave -200.
TEST(TPaintControlTest, ScrollXIsClampedIntoTheBoundsWithTheLowerLimitLast) {
    struct Case {
        const char* what;
        int32_t viewWidth;
        float scroll;
        float expected;
    };
    const std::vector<Case> cases = {
        {"view as wide as the area", 800, 500, 0},  {"half-wide view, past the right edge", 400, 500, 400},
        {"half-wide view, inside", 400, 250, 250},  {"negative", 800, -5, 0},
        {"view wider than the area", 1000, 300, 0},
    };
    for (const Case& c : cases) {
        TPaintControl control;
        // SetSize comes first because it resets the scroll, and the view size has to be known
        // before SetScrollX can clamp.
        control.SetSize(800, 600);
        control.SetViewSize(c.viewWidth, 600);
        control.SetScrollX(c.scroll);
        EXPECT_FLOAT_EQ(control.GetScrollPositionF().x, c.expected) << c.what;
        EXPECT_EQ(control.GetScrollPosition().x, int32_t(c.expected)) << c.what;
    }
}

TEST(TPaintControlTest, ScrollKeepsTheFractionAndTruncatesTheWholePosition) {
    TPaintControl control;
    control.SetSize(800, 600);
    control.SetViewSize(100, 100);
    control.SetScrollX(10.7f);
    control.SetScrollY(3.2f);
    EXPECT_FLOAT_EQ(control.GetScrollPositionF().x, 10.7f);
    EXPECT_EQ(control.GetScrollPosition(), wxPoint(10, 3));
    // Setting the whole position bypasses the clamp, unlike the single-axis setters. Rounding down
    // would turn -2.5 into -3; truncation gives -2.
    control.SetScrollPositionF({-2.5f, 1.9f});
    EXPECT_EQ(control.GetScrollPosition(), wxPoint(-2, 1)) << "toward zero, unclamped";
    control.SetScrollPosition(wxPoint(5000, 7));
    EXPECT_FLOAT_EQ(control.GetScrollPositionF().x, 5000.0f);
}

// A start outside the area moves to 0. A far edge beyond the area sets that size to the area's
// full size and keeps the start: 10 + 95 = 105 exceeds 100, so the height becomes 100.
TEST(TPaintControlTest, ScrollBoundsArePulledBackIntoTheArea) {
    struct Case {
        TRect given;
        TRect expected;
    };
    for (const Case& c :
         {Case{{-3, 10, 50, 50}, {0, 10, 50, 50}}, Case{{10, 10, 200, 50}, {10, 10, 100, 50}},
          Case{{10, 120, 50, 10}, {10, 0, 50, 100}}, Case{{10, 10, 50, 95}, {10, 10, 50, 100}}}) {
        TPaintControl control;
        control.SetScrollBounds(c.given, 100, 100);
        EXPECT_EQ(control.GetScrollBounds(), c.expected)
            << c.given.x << "," << c.given.y << "," << c.given.width << "," << c.given.height;
        EXPECT_EQ(control.GetAreaWidth(), 100);
    }
}

TEST(TPaintControlTest, NewScrollBoundsClampTheScrollAgain) {
    TPaintControl control;
    control.SetSize(800, 600);
    control.SetViewSize(100, 100);
    control.SetScrollX(600);
    control.SetScrollY(400);
    // Both scroll values were valid for 800 by 600. The new limits are 300 - 100 = 200 and 200 -
    // 100 = 100, so the stored scroll has to be clamped here without another call to a scroll
    // setter.
    control.SetScrollBounds(TRect(0, 0, 300, 200), 800, 600);
    EXPECT_EQ(control.GetScrollPosition(), wxPoint(200, 100));
}

TEST(TPaintControlTest, SetSizeResetsWhatSetAreaSizeKeeps) {
    TPaintControl control;
    control.SetSize(800, 600);
    control.SetViewSize(200, 100);
    control.SetOrigin(5, 5);
    control.SetScrollX(50);
    control.SetAreaSize(1000, 700);
    EXPECT_EQ(control.GetScrollBounds(), TRect(0, 0, 1000, 700));
    EXPECT_EQ(control.GetScrollPosition().x, 50);
    // Scroll 50 less origin 5 gives 45, and 0 - 5 gives -5.
    EXPECT_EQ(control.ScreenToArea(wxPoint(0, 0)), wxPoint(45, -5)) << "origin kept";
    control.SetSize(320, 200);
    EXPECT_EQ(control.GetScrollPosition(), wxPoint(0, 0));
    EXPECT_EQ(control.ScreenToArea(wxPoint(0, 0)), wxPoint(0, 0));
    EXPECT_EQ(control.GetScrollBounds(), TRect(0, 0, 320, 200));
}

TEST(TPaintControlTest, ScreenToAreaAddsScrollAndTakesOrigin) {
    TPaintControl control;
    control.SetSize(800, 600);
    // This setter does not clamp, so no view size is needed. The x below is then 10 + 100 - 5 =
    // 105.
    control.SetScrollPosition(wxPoint(100, 0));
    control.SetOrigin(5, 5);
    EXPECT_EQ(control.ScreenToArea(wxPoint(10, 10)), wxPoint(105, 5));
}

} // namespace
