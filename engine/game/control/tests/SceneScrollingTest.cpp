// Scene scrolling: at the screen edges at the game's speed (with and
// without smoothing), the glide to a requested point, and the clamping to
// the scrollable area and the scene.

#include "game/control/SceneScrolling.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/THScene.h"

#include <gtest/gtest.h>

namespace {

// A 320 × 240 view on a 1000 × 600 scene, all of it scrollable, at (100, 100).
RSceneScroll WideScene() {
    RSceneScroll scroll;
    // Starting at 100 on both axes leaves room for a 10 px step either way: the view may stand at
    // x 0 to 680 (1000 - 320) and y 0 to 360 (600 - 240).
    scroll.x = 100.0f;
    scroll.y = 100.0f;
    scroll.viewWidth = 320;
    scroll.viewHeight = 240;
    scroll.sceneSize = wxPoint(1000, 600);
    scroll.scrollableArea = TRect(0, 0, 1000, 600);
    return scroll;
}

TEdgeScrollInput At(const wxPoint& mouse, bool smooth) {
    TEdgeScrollInput input;
    input.mouse = mouse;
    input.screenWidth = 320;
    input.screenHeight = 240;
    input.margin = wxPoint(20, 20);
    // 40 ms frames at GameScrollSpeed 250: 10 px a frame.
    input.step = 40.0f * 250.0f / 1000.0f;
    input.smooth = smooth;
    return input;
}

TEST(EdgeScrolling, WithoutSmoothingFrameTimeTimesSpeedAndAStopAtOnce) {
    struct Case {
        const char* what;
        wxPoint mouse;
        float dx, dy;
        bool atEdge;
    };
    for (const Case& c :
         {Case{"right", {315, 120}, 10, 0, true}, Case{"left", {3, 120}, -10, 0, true},
          Case{"bottom", {160, 238}, 0, 10, true}, Case{"top", {160, 0}, 0, -10, true},
          Case{"corner", {319, 239}, 10, 10, true}, Case{"middle", {160, 120}, 0, 0, false}}) {
        SCOPED_TRACE(c.what);
        RSceneScroll scroll = WideScene();
        // Both calls of a case share these factors, so a glide left over from the first call would
        // show in the second.
        TEdgeScrollFactors factors;
        EXPECT_EQ(ScrollAtEdges(scroll, factors, At(c.mouse, false)), c.atEdge);
        EXPECT_FLOAT_EQ(scroll.x, 100.0f + c.dx);
        EXPECT_FLOAT_EQ(scroll.y, 100.0f + c.dy);
        EXPECT_FALSE(ScrollAtEdges(scroll, factors, At(wxPoint(160, 120), false)));
        EXPECT_FLOAT_EQ(scroll.x, 100.0f + c.dx) << "stops at once";
        EXPECT_FLOAT_EQ(scroll.y, 100.0f + c.dy);
    }
}

TEST(EdgeScrolling, SmoothlyTheViewGlidesOnSidewaysButStopsVertically) {
    RSceneScroll scroll = WideScene();
    TEdgeScrollFactors factors;
    // The mouse is in the right and bottom margins at once. The first smooth frame raises the
    // factor to 0.1, so the 10 px step moves the view by 1 px on each axis.
    ScrollAtEdges(scroll, factors, At(wxPoint(315, 238), true));
    EXPECT_FLOAT_EQ(factors.x, 0.1f);
    EXPECT_FLOAT_EQ(scroll.x, 101.0f);
    EXPECT_FLOAT_EQ(scroll.y, 101.0f);
    // Back in the middle, the horizontal factor decays to 0.09 instead of dropping to zero: 10 ×
    // 0.09 = 0.9 px more, from 101 to 101.9.
    ScrollAtEdges(scroll, factors, At(wxPoint(160, 120), true));
    EXPECT_FLOAT_EQ(factors.x, 0.09f);
    EXPECT_FLOAT_EQ(scroll.x, 101.9f) << "glides on";
    EXPECT_FLOAT_EQ(scroll.y, 101.0f) << "stops";
}

TEST(EdgeScrolling, NoScrollPastTheSceneOrBeforeItsStart) {
    RSceneScroll scroll = WideScene();
    scroll.x = 680.0f; // the view's right edge at the scene's
    scroll.y = 0.0f;
    TEdgeScrollFactors factors;
    // The top right corner asks for +10 px in x and -10 px in y, but both axes already stand at
    // their limits.
    ScrollAtEdges(scroll, factors, At(wxPoint(319, 0), false));
    EXPECT_FLOAT_EQ(scroll.x, 680.0f);
    EXPECT_FLOAT_EQ(scroll.y, 0.0f);
}

TEST(ScrollClamping, AnAreaNarrowerThanTheViewPinsItsLeftEdge) {
    RSceneScroll scroll = WideScene();
    // The last two numbers are width and height. With an area 200 px wide, the right limit 50 +
    // 200 - 320 = -70 falls left of the area's left edge, and the left edge wins.
    scroll.scrollableArea = TRect(50, 0, 200, 600);
    scroll.x = 400.0f;
    ClampToScrollableArea(scroll);
    EXPECT_FLOAT_EQ(scroll.x, 50.0f);
    // Now the area spans x 50 to 550, so the view stops at 550 - 320 = 230.
    scroll.scrollableArea = TRect(50, 0, 500, 600);
    scroll.x = 400.0f;
    ClampToScrollableArea(scroll);
    EXPECT_FLOAT_EQ(scroll.x, 230.0f) << "the area's right edge";
    // The scene sets this limit, not the narrower area above: 1000 - 320 = 680, where the area
    // would give 230.
    EXPECT_EQ(LimitToScene(wxPoint(2000, -5), scroll), wxPoint(680, 0));
}

TEST(ScrollGlide, ArrivesExactlyOnTheTarget) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth);
        RSceneScroll scroll = WideScene();
        TScrollGlide glide;
        int frames = 0;
        // Each call advances one 20 ms frame and returns true on arrival; the cap ends a glide
        // that never arrives. Without smoothing a frame covers 9.6 px, and 300 / 9.6 is no whole
        // number, so the last step has to be cut short to land on 400.
        while (!GlideTowards(scroll, glide, wxPoint(400, 130), 0.5f, 20, smooth) && frames < 1000)
            ++frames;
        EXPECT_LT(frames, 1000);
        EXPECT_FLOAT_EQ(scroll.x, 400.0f);
        EXPECT_FLOAT_EQ(scroll.y, 130.0f);
        EXPECT_FLOAT_EQ(glide.elapsed, 0.0f);
    }
    RSceneScroll scroll = WideScene();
    TScrollGlide glide;
    GlideTowards(scroll, glide, wxPoint(400, 100), 0.5f, 20, false);
    EXPECT_FLOAT_EQ(scroll.x, 100.0f + 0.5f * 16 * 60 * 0.02f) << "speed × 16 × 60 px a second";
}

// A loaded game whose active scene shows the wide scene.
class ScrollingGame : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("scroll.keb"));
        control->RegisterGameEventHandler();
        // The component is overwritten in place, so the control scrolls the very state set here.
        RSceneScroll* scroll =
            TEntityRegistry::Get().Find<RSceneScroll>(control->GetActiveScene()->GetEntity());
        ASSERT_NE(scroll, nullptr);
        *scroll = WideScene();
    }
};

TEST_F(ScrollingGame, ARequestedScrollEndsOnTheTargetLimitedToTheSceneAndClearsTheRequest) {
    Game().SetInt(xn::GameScrollSpeed, 1000, kSetAlways);
    // x 5000 lies past the scene and is limited to 680, while y 50 stays. Setting the point must
    // by itself raise GameScrollTo, the flag the loop waits on.
    Game().SetPoint(xn::GameScrollToPoint, wxPoint(5000, 50), kSetAlways);
    ASSERT_TRUE(Game().GetBool(xn::GameScrollTo));
    for (int frame = 0; frame < 100 && Game().GetBool(xn::GameScrollTo); ++frame)
        control->UpdateScrolling(20);
    EXPECT_FALSE(Game().GetBool(xn::GameScrollTo));
    EXPECT_EQ(Game().GetPoint(xn::GameScrollToPoint), wxPoint(680, 50));
    EXPECT_EQ(Game().GetPoint(xn::GameScrollPosition), wxPoint(680, 50));
}

TEST_F(ScrollingGame, EdgeScrollingMovesByFrameTimeTimesTheGamesSpeed) {
    Game().SetInt(xn::GameScrollSpeed, 250, kSetAlways);
    // Smoothing has to be off: a smooth first frame covers a tenth of the step, and the view would
    // not reach 100 - 10 = 90.
    Game().SetBool(xn::GameSmoothScrolling, false, kSetQuiet);
    Game().SetInt(xn::GameCursorHorizontalScrollDistance, 20, kSetQuiet);
    Game().SetInt(xn::GameCursorVerticalScrollDistance, 20, kSetQuiet);
    // The mouse has not moved: it rests in the top left corner.
    control->UpdateEdgeScrolling(40);
    EXPECT_TRUE(control->IsEdgeScrolling());
    EXPECT_EQ(Game().GetPoint(xn::GameScrollPosition), wxPoint(90, 90));
}

} // namespace
