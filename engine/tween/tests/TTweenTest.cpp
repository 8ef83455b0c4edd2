/*
 * Exercises one tween through restart, interpolation, looping and swapping of its ends, mostly
 * from a common setup of 10 to 20 over 100. Values are read after each Advance, since that is what
 * writes them, and the later steps in a test build on the state the earlier ones left.
 */
#include "tween/TTween.h"

#include <gtest/gtest.h>

namespace {

// With the default linear easing the value is 10 + elapsed / 10, so a step of 30 gives 13.
TTween Tween(bool loop, bool pingPong, EasingFunction ease = EaseLinearIn) {
    TTween tween;
    tween.Init(ease, loop, pingPong, 10, 20, 100);
    return tween;
}

TEST(TTweenTest, InitReplacesANonPositiveDuration) {
    struct {
        double given;
        double kept;
    } cases[] = {{0, 1}, {-5, 1}, {250, 250}, {0.5, 0.5}};
    for (auto c : cases) {
        TTween tween;
        tween.Init(EaseQuadIn, false, false, 0, 1, c.given);
        EXPECT_EQ(tween.duration, c.kept) << c.given;
    }
}

TEST(TTweenTest, InitRestartsButKeepsTheValue) {
    TTween tween = Tween(true, true);
    tween.Advance(30);
    tween.Init(EaseCubicOut, false, true, 5, 6, 7);
    EXPECT_EQ(tween.elapsed, 0);
    // 13 is left over from the Advance before the second Init and lies outside the new range of 5
    // to 6.
    EXPECT_EQ(tween.value, 13);
    EXPECT_EQ(tween.from, 5);
    EXPECT_EQ(tween.to, 6);
    EXPECT_FALSE(tween.loop);
    EXPECT_TRUE(tween.pingPong);
    EXPECT_EQ(tween.ease, EaseCubicOut);
    EXPECT_FALSE(tween.IsFinished());
}

TEST(TTweenTest, AdvanceInterpolatesAndStopsAtTheEnd) {
    TTween tween = Tween(false, false);
    tween.Advance(30);
    EXPECT_DOUBLE_EQ(tween.value, 13);
    EXPECT_FALSE(tween.IsFinished());
    tween.Advance(100);
    EXPECT_DOUBLE_EQ(tween.value, 20);
    EXPECT_EQ(tween.elapsed, 100);
    EXPECT_TRUE(tween.IsFinished());
    // A step after the end adds nothing and recomputes the same end value.
    tween.Advance(50);
    EXPECT_EQ(tween.elapsed, 100);
    EXPECT_DOUBLE_EQ(tween.value, 20);
}

TEST(TTweenTest, AdvanceAppliesTheEasing) {
    TTween tween = Tween(false, false, EaseQuadIn);
    tween.Advance(50);
    // Half way, QuadIn gives 0.25, and 0.25 * 10 + 10 = 12.5.
    EXPECT_DOUBLE_EQ(tween.value, 12.5);
}

TEST(TTweenTest, LoopRestartsWithoutSwapping) {
    TTween tween = Tween(true, false);
    tween.Advance(100);
    EXPECT_DOUBLE_EQ(tween.value, 20);
    EXPECT_EQ(tween.elapsed, 0);
    EXPECT_FALSE(tween.IsFinished());
    EXPECT_EQ(tween.from, 10);
    EXPECT_EQ(tween.to, 20);
    tween.Advance(50);
    EXPECT_DOUBLE_EQ(tween.value, 15);
}

TEST(TTweenTest, PingPongSwapsEndsOnEveryCycle) {
    TTween tween = Tween(true, true);
    tween.Advance(100);
    EXPECT_DOUBLE_EQ(tween.value, 20);
    EXPECT_EQ(tween.elapsed, 0);
    // The ends are already swapped when Advance returns, although value still shows the end of the
    // finished cycle.
    EXPECT_EQ(tween.from, 20);
    EXPECT_EQ(tween.to, 10);
    tween.Advance(50);
    EXPECT_DOUBLE_EQ(tween.value, 15);
    tween.Advance(25);
    EXPECT_DOUBLE_EQ(tween.value, 12.5);
    tween.Advance(25);
    EXPECT_DOUBLE_EQ(tween.value, 10);
    EXPECT_EQ(tween.from, 10);
    EXPECT_EQ(tween.to, 20);
}

TEST(TTweenTest, AStepPastTheEndIsNotCarriedIntoTheNextCycle) {
    TTween tween = Tween(true, false);
    tween.Advance(90);
    tween.Advance(50);
    EXPECT_DOUBLE_EQ(tween.value, 20);
    EXPECT_EQ(tween.elapsed, 0);
    // The surplus 40 of the previous step is gone: 10 into the new cycle gives 11, where carrying
    // it over would give 15.
    tween.Advance(10);
    EXPECT_DOUBLE_EQ(tween.value, 11);
}

TEST(TTweenTest, NoneEasingHoldsTheStartUntilTheLastStep) {
    TTween tween = Tween(false, false, EaseNoneOut);
    tween.Advance(99);
    EXPECT_EQ(tween.value, 10);
    tween.Advance(1);
    EXPECT_EQ(tween.value, 20);
}

// The tween is shared by the process, so these values hold only while nothing has restarted it
// earlier in the same run.
TEST(TTweenTest, TheTransitionTweenStartsLinearFromZeroToZeroOverOne) {
    const TTween& tween = GetTransitionTween();
    EXPECT_EQ(tween.ease, EaseLinearIn);
    EXPECT_FALSE(tween.loop);
    EXPECT_FALSE(tween.pingPong);
    EXPECT_EQ(tween.from, 0);
    EXPECT_EQ(tween.to, 0);
    EXPECT_EQ(tween.duration, 1);
    EXPECT_EQ(tween.elapsed, 0);
}

} // namespace
