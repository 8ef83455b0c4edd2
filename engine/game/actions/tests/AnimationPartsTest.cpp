// Showing, hiding and waiting on animations from action parts.

#include "ActionTestFixture.h"

#include "game/objects/RunningAnimations.h"

namespace {

using actiontest::TPart;

class AnimationWaitParts : public actiontest::ActionTest {
protected:
    void TearDown() override {
        // Running animations go first, while the game they belong to still exists; the base class
        // then takes down actions, Lua state and game.
        DeleteAllAnimations();
        ActionTest::TearDown();
    }
    // Three frames of 100 ms, played once.
    TTesObjRef MakeAnimation() {
        TTesObjRef animation = Root().CreateObject(eAnimations, TTesObjRef(), -1, true);
        animation.SetName(TUtf8String::FromCStr("flutter"));
        TSpriteList sprites;
        for (int32_t i = 0; i < 3; ++i) sprites.emplace_back(wxString::FromStdString("frame" + std::to_string(i) + ".png"));
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        animation.SetInt(xn::AnimationPause, 100, kSetQuiet);
        animation.SetInt(xn::AnimationNumberOfLoops, 1, kSetQuiet);
        return animation;
    }
    // One frame of the actions and then of the animations, as the main loop runs them.
    int FramesWithAnimations(const TTesObjRef& action) {
        for (int frame = 1; frame <= 100; ++frame) {
            Frame(40);
            // Tested between the two updates, so an animation that ends in one frame lets its
            // waiting action finish in the next at the earliest.
            if (!IsActionRunning(action)) return frame;
            UpdateAnimations(40);
        }
        return -1;
    }
};

// Here .i = 0 shows the animation and .altInt2 = 1 makes the part wait for its end.
TEST_F(AnimationWaitParts, ShowWithWaitWaitsUntilTheAnimationEnds) {
    const TTesObjRef animation = MakeAnimation();
    const TTesObjRef action =
        MakeAction("Show", {TPart{.command = ac::ShowHideAnimation, .i = 0, .altInt2 = 1, .link = animation}});
    StartAction(action);
    const int frames = FramesWithAnimations(action);
    // The animation lasts 3 * 100 = 300 ms, and five frames cover only 200 ms. The bound is loose
    // on purpose of rounding, and a timeout's -1 fails it too.
    EXPECT_GT(frames, 5) << "three frames of 100 ms at 40 ms a frame";
    EXPECT_FALSE(IsAnimationActive(animation));
}

TEST_F(AnimationWaitParts, ShowOnARunningAnimationStartsNothingNewAndWaits) {
    const TTesObjRef animation = MakeAnimation();
    StartAnimation(animation, -1, false, -1, 100.0f);
    ASSERT_EQ(GetRunningAnimationCount(), 1u);
    const TTesObjRef action =
        MakeAction("Show", {TPart{.command = ac::ShowHideAnimation, .i = 0, .altInt2 = 1, .link = animation}});
    StartAction(action);
    // Updates actions only, so the animation can't have advanced when the wait is checked.
    Frame(40);
    EXPECT_EQ(GetRunningAnimationCount(), 1u);
    EXPECT_TRUE(IsActionRunning(action));
    EXPECT_GT(FramesWithAnimations(action), 1);
}

TEST_F(AnimationWaitParts, WaitOnNothingOrAStillCharacterIsDoneAtOnce) {
    // The part has no link, so there is nothing to wait for.
    const TTesObjRef empty = MakeAction("Wait", {TPart{.command = ac::WaitonAnimation}});
    StartAction(empty);
    EXPECT_EQ(FramesUntilDone(empty), 1);
    const TTesObjRef hide =
        MakeAction("Hide", {TPart{.command = ac::ShowHideAnimation, .i = 1, .link = MakeAnimation()}});
    StartAction(hide);
    EXPECT_EQ(FramesUntilDone(hide), 1) << "hiding what does not run ends at once";
}

} // namespace
