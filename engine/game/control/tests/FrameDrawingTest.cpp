// One frame's layers in their order, where the scene shader's pass ends, the
// dialog and the action text, the colour overlay, and what a frame without
// presenting leaves out.

#include "RecordingGraphics.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/ActionTextPlacement.h"
#include "game/control/TCursorControl.h"
#include "game/control/TSceneControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/scenes/TDialogDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using controltest::StepLog;
using Steps = std::vector<std::string>;

// Draws single frames through the fixture's control and compares the names of the steps it
// records. The default state from SetUp gives a plain frame; each test then changes only the
// setting or the object it is about.
class FrameDrawing : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        // What a loaded game holds; a fresh root leaves them unset.
        Game().SetInt(xn::GameShaderExclude, 0, kSetQuiet);
        Game().SetInt(xn::GameOverlayVisibility, 0, kSetQuiet);
    }
    // The log is static and grows with every recorded step, so it is emptied first and the copy
    // returned holds this frame alone. The copy also stays as it is when a later Draw empties the
    // log.
    Steps Draw(bool present) {
        StepLog::steps.clear();
        control->DrawFrame(present);
        return StepLog::steps;
    }
    static bool Has(const Steps& steps, const char* step) {
        return std::find(steps.begin(), steps.end(), step) != steps.end();
    }
};

TEST_F(FrameDrawing, LayersInOrderWithTheSceneShaderEndingWhereTheGameSays) {
    const Steps layers = {"DrawHooksUnder", "Scenes", "BehaviourRender", "DrawHooksOver", "Interfaces",
                          "TextPanes",      "Texts",  "ActionText",      "DrawHooksTop"};
    struct Case {
        int32_t exclude;
        const char* after; // the layer the pass ends after; null: it covers all
    };
    for (const Case& c :
         {Case{0, nullptr}, Case{1, "DrawHooksOver"}, Case{2, "TextPanes"}, Case{3, "DrawHooksTop"}}) {
        SCOPED_TRACE(c.exclude);
        Game().SetInt(xn::GameShaderExclude, c.exclude, kSetQuiet);
        Steps expected = layers;
        // Exclude 1 puts CloseSceneShader at index 4, between DrawHooksOver and Interfaces;
        // exclude 0 expects no such step at all. A name given in after must be one of the layers,
        // because find would otherwise return end() and there is no place one past it.
        if (c.after)
            expected.insert(std::find(expected.begin(), expected.end(), c.after) + 1, "CloseSceneShader");
        // Equality covers the whole frame, so with exclude 0 it is exactly these 12 steps, and a
        // step such as Overlay or Cursor turning up here would fail the test.
        expected.insert(expected.end(), {"Compose", "Consoles", "Present"});
        EXPECT_EQ(Draw(true), expected);
    }
}

TEST_F(FrameDrawing, APresentedFrameIsClearedAndPresentedThroughTheBackEnd) {
    // The frame without presenting goes first, while the back end's count is still 0; the second
    // frame must then raise it to exactly 1.
    Draw(false);
    EXPECT_EQ(graphics->GetPresentCount(), 0);
    EXPECT_FALSE(Has(StepLog::steps, "Present")) << "nor is the render mutex taken";
    Draw(true);
    EXPECT_EQ(graphics->GetPresentCount(), 1);
    // The scene target clears to transparent; composition puts it on the
    // screen.
    EXPECT_GE(graphics->CountCalls("Clear color"), 1);
    EXPECT_EQ(graphics->GetClearColor(), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(graphics->GetErrors().empty());
}

TEST_F(FrameDrawing, AShownDialogShowsTheCursorAndNoActionText) {
    control->GetDialogDisplay().Show(playertest::MakeObject(*control->GetGame(), eDialogs, "Talk"));
    // Hidden beforehand, so that finding it shown after the draw proves the frame did it.
    control->GetCursorControl()->shown = false;
    const Steps steps = Draw(true);
    EXPECT_TRUE(control->GetCursorControl()->shown);
    EXPECT_FALSE(Has(steps, "ActionText"));
    EXPECT_TRUE(Has(steps, "Cursor")) << "drawn after the top hooks, since the action text did not";
}

TEST_F(FrameDrawing, TheOverlayAndARunningTransitionTakeTheirPlace) {
    Game().SetInt(xn::GameOverlayVisibility, 50, kSetQuiet);
    Steps steps = Draw(true);
    EXPECT_TRUE(Has(steps, "Overlay"));
    // The fade's effect and delay are set before the scene change is requested, and nothing moves
    // the fixture's clock between the request and the draw.
    Game().SetInt(xn::GameFadeEffect, 1, kSetQuiet);
    Game().SetInt(xn::GameFadeDelay, 500, kSetQuiet);
    control->GetSceneControl().RequestSceneChange(
        playertest::MakeObject(*control->GetGame(), eScenes, "Next"), true, false);
    steps = Draw(true);
    EXPECT_TRUE(Has(steps, "Transition"));
    // A running transition replaces the usual composition: its step is there and Compose is not.
    EXPECT_FALSE(Has(steps, "Compose"));
}

// Mode 1 adds the offset to the anchor and then keeps the whole text on the screen: x goes no
// further than 640 - 100 = 540 and y no further than 480 - 20 = 460. So anchor (600, 60) gives
// 610, pulled back to 540, and y 70. Mode 2 ignores the anchor and centres the text across the top
// of the rectangle: 200 + (240 - 100) / 2 = 270, y 300. Any other mode tried here gives (0, 0).
TEST(ActionTextPlacement, FollowsTheCursorOnScreenOrSitsInItsRectangle) {
    struct Case {
        const char* what;
        int32_t mode;
        wxPoint anchor;
        wxPoint expected;
    };
    // A 100 x 20 text, offset (10, 10), rectangle (200, 300, 240, 40), screen 640 x 480.
    for (const Case& c : {Case{"follows", 1, wxPoint(50, 60), wxPoint(60, 70)},
                          Case{"pulled left", 1, wxPoint(600, 60), wxPoint(540, 70)},
                          Case{"pulled up", 1, wxPoint(50, 470), wxPoint(60, 460)},
                          Case{"in the rectangle", 2, wxPoint(600, 470), wxPoint(270, 300)},
                          Case{"another mode", 3, wxPoint(600, 470), wxPoint(0, 0)}}) {
        SCOPED_TRACE(c.what);
        TActionTextLayout layout;
        layout.mode = c.mode;
        layout.anchor = c.anchor;
        layout.offset = wxPoint(10, 10);
        layout.rect = TRect(200, 300, 240, 40);
        layout.textSize = wxPoint(100, 20);
        layout.screenWidth = 640;
        layout.screenHeight = 480;
        EXPECT_EQ(PlaceActionText(layout), c.expected);
    }
}

} // namespace
