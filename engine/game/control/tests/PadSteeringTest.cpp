// The pad stick's walk of the current character, as the frame pump applies it.

#include "game/control/FramePump.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/services/TGameController.h"

namespace {

using PadSteering = interactiontest::InteractionTest;

TEST_F(PadSteering, TheStickDirectionIsScaledToLength100AndTheChangeTaken) {
    TGameController& pads = control->GetGameController();
    // (9000, 12000) has length 15000, beyond the threshold of 8000, and scaled to 100 becomes (60,
    // 80).
    pads.SetWalkDirectionFromStick(wxPoint(9000, 12000), 8000);
    SteerCurrentCharacter(*control);
    EXPECT_EQ(pads.WalkDirection(), wxPoint(60, 80));
    // Letting go of the stick is a change too: it has to be taken although there is no direction
    // to scale.
    pads.SetWalkDirectionFromStick(wxPoint(0, 0), 8000);
    EXPECT_TRUE(pads.DirectionChanged());
    SteerCurrentCharacter(*control);
    EXPECT_FALSE(pads.DirectionChanged());
    EXPECT_EQ(pads.WalkDirection(), wxPoint(0, 0));
}

TEST_F(PadSteering, ACutsceneKeepsTheStickFromTheCharacter) {
    TGameController& pads = control->GetGameController();
    Game().SetLink(xn::GameCutsceneAction, Make(eActions, "Cutscene"), false);
    pads.SetWalkDirectionFromStick(wxPoint(0, 9000), 8000);
    SteerCurrentCharacter(*control);
    // Still the raw stick value; had it been applied, it would read (0, 100).
    EXPECT_EQ(pads.WalkDirection(), wxPoint(0, 9000));
}

} // namespace
