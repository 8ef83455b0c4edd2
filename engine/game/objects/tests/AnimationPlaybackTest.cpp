// Playback of frame animations: passes, loops, playing orders, start frames,
// and what the running list does with instances and their owners.

#include "AnimationFixture.h"

#include "platform/tests/LogCapture.h"
#include "render/pictures/TPictureIO.h"

#include <vector>

namespace {

// The frame index shown after the start and after each of count game frames;
// -1 once nothing is shown.
std::vector<int32_t> Shown(TCAnimation& animation, int32_t count, int32_t frameTime) {
    // The result has count + 1 entries. Time is advanced on the instance itself and not through
    // UpdateAnimations, which would take an ended instance off the running list while the caller
    // still reads it.
    std::vector<int32_t> shown;
    auto record = [&] { shown.push_back(animation.GetPicture() != nullptr ? animation.GetFrameIndex() : -1); };
    record();
    for (int32_t i = 0; i < count; ++i) {
        AnimationTest::Advance(animation, frameTime);
        record();
    }
    return shown;
}

} // namespace

TEST_F(AnimationTest, TwoPassesShowEachFrameForThreeGameFramesThenEnd) {
    TCAnimation* animation = StartAnimation(MakeAnimation(3, 100, 2), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    // With steps of 40 ms a pause of 100 is over at the third step, at 120. The 20 ms too many are
    // dropped: carried over, they would leave the second frame only two steps. Three frames of
    // three steps in two passes fill 18 entries, and the step after them shows nothing.
    const std::vector<int32_t> expected = {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1, 1, 1, 2, 2, 2, -1};
    EXPECT_EQ(Shown(*animation, 18, 40), expected);
    EXPECT_TRUE(animation->IsInactive());
    EXPECT_EQ(animation->GetPicture(), nullptr);
}

TEST_F(AnimationTest, EndedInstanceLeavesTheRunningList) {
    StartAnimation(MakeAnimation(3, 100, 1), -1, false, -1, 100.0f);
    // One pass takes 3 × 3 = 9 updates of 40 ms. After eight the instance is still listed; the
    // ninth ends it and removes it in the same call.
    for (int32_t i = 0; i < 8; ++i)
        UpdateAnimations(40);
    EXPECT_EQ(GetRunningAnimationCount(), 1u);
    UpdateAnimations(40);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
}

TEST_F(AnimationTest, PlayingOrders) {
    struct Case {
        const char* what;
        int32_t frames;
        int32_t replay;
        std::vector<int32_t> shown;
    };
    // The replay value selects the order: 0 forward, 1 backward, 3 ping-pong. The ping-pong run
    // opens at frame 1, and the turning frames 3 and 0 each appear once per turn. A change to the
    // first step shifts all of these lists.
    const Case cases[] = {
        {"ping-pong turns without showing a turning frame twice", 4, 3, {1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
        {"backward starts at the last frame", 3, 1, {2, 1, 0, 2, 1, 0}},
        {"forward", 3, 0, {0, 1, 2, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        TCAnimation* animation = StartAnimation(MakeAnimation(c.frames, 100, 0, c.replay, c.what), -1, false, -1,
                                                100.0f);
        ASSERT_NE(animation, nullptr) << c.what;
        // The first entry comes from the start itself, so one step fewer than the list is long is
        // needed. Each step equals the pause and therefore changes the frame once.
        EXPECT_EQ(Shown(*animation, int32_t(c.shown.size()) - 1, 100), c.shown) << c.what;
    }
}

TEST_F(AnimationTest, RandomOrderPassShowsAsManyFramesAsItsRangeNeverTheSameTwiceInARow) {
    TCAnimation* animation = StartAnimation(MakeAnimation(4, 100, 0, 2), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    // The order is random, so the checks below are rules that must hold for whatever is drawn, not
    // a fixed sequence. 400 steps give 401 entries, in passes of four.
    const std::vector<int32_t> shown = Shown(*animation, 400, 100);
    // Entries 4, 8, 12 and so on open a new pass and may repeat the frame before them; the rule
    // covers only neighbours within a pass.
    for (size_t i = 1; i < shown.size(); ++i)
        if (i % 4 != 0) EXPECT_NE(shown[i], shown[i - 1]) << "frame " << i;
    // A pass never opens with the last frame, index 3.
    for (size_t i = 0; i < shown.size(); i += 4)
        EXPECT_NE(shown[i], 3) << "pass opening at " << i;
}

TEST_F(AnimationTest, NegativeLoopsWarnOnceAndPlayEndlessly) {
    // Capturing begins before the start, so a warning given while starting is caught as well.
    LogCapture log;
    TCAnimation* animation = StartAnimation(MakeAnimation(2, 100, -5), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    // 50 steps are 25 passes of two frames, far more than the five a lost minus sign would allow.
    for (int32_t i = 0; i < 50; ++i)
        Advance(*animation, 100);
    EXPECT_FALSE(animation->IsInactive());
    const std::string text = log.Text();
    const std::string warning = "Animation \"walk\" (data id: ";
    ASSERT_NE(text.find(warning), std::string::npos) << text;
    EXPECT_NE(text.find("has an invalid number of loops (-5)."), std::string::npos) << text;
    // The second search begins one character after the first hit, so a hit here would be a second
    // warning.
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos) << text;
}

TEST_F(AnimationTest, NegativePauseHoldsTheFrameUntilAForcedStep) {
    TCAnimation* animation = StartAnimation(MakeAnimation(3, -1, 0), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    // A whole second per step changes nothing, since a pause below 0 is not a time to wait for.
    EXPECT_EQ(Shown(*animation, 5, 1000), std::vector<int32_t>(6, 0));
    // The argument forces the step regardless of the pause, which is the way past a held frame.
    animation->NextFrame(true);
    EXPECT_EQ(animation->GetFrameIndex(), 1);
}

// What waits for the next frame (the editor's canvas drawing it) waits
// exactly as long as a step would: the pause less the time that passed.
TEST_F(AnimationTest, TheNextFrameIsDueWhenItsPauseHasPassed) {
    TCAnimation* animation = StartAnimation(MakeAnimation(3, 100, 0), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->GetFrameIndex(), 0);
    // AddElapsed only adds time and does not step, so 100 - 30 = 70 ms remain.
    animation->AddElapsed(30);
    EXPECT_EQ(animation->MsToNextFrame(), 70);
    // 30 + 69 = 99, one millisecond short of the pause; the next call makes it exactly 100, and
    // that is enough to step.
    Advance(*animation, 69);
    EXPECT_EQ(animation->GetFrameIndex(), 0) << "not yet";
    EXPECT_EQ(animation->MsToNextFrame(), 1);
    Advance(*animation, 1);
    EXPECT_EQ(animation->GetFrameIndex(), 1);
    EXPECT_EQ(animation->MsToNextFrame(), 100) << "the next pause starts";
    // 150 ms exceed the pause by 50, but the answer stops at 0 and does not go below. A negative
    // result is kept for runs that have no next frame to wait for, so a caller must tell 0 from
    // -1.
    animation->AddElapsed(150);
    EXPECT_EQ(animation->MsToNextFrame(), 0) << "overdue";

    TCAnimation* held = StartAnimation(MakeAnimation(3, -1, 0, 0, "held"), -1, false, -1, 100.0f);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->MsToNextFrame(), -1) << "a pause below 0 holds the frame";
    TCAnimation* once = StartAnimation(MakeAnimation(1, 10, 1, 0, "once"), -1, false, -1, 100.0f);
    ASSERT_NE(once, nullptr);
    // One frame of 10 ms in one pass ends quickly. The loop stops as soon as it has ended and
    // gives up after three steps.
    for (int i = 0; i < 3 && !once->IsInactive(); ++i) Advance(*once, 10);
    ASSERT_TRUE(once->IsInactive());
    EXPECT_EQ(once->MsToNextFrame(), -1) << "an ended animation waits for nothing";
}

// Without a start frame the forced first step opens the pass: a one-pass
// animation plays instead of ending at once.
TEST_F(AnimationTest, NoStartFrameLeavesAOnePassAnimationPlaying) {
    TCAnimation* animation = StartAnimation(MakeAnimation(3, 100, 1), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->IsInactive());
    EXPECT_EQ(animation->GetFrameIndex(), 0);
}

TEST_F(AnimationTest, StartFrameIsShownAtOnceInEitherDirection) {
    for (bool reverse : {false, true}) {
        // The fourth argument is the start frame, counted from 0 like GetFrameIndex; -1, as the
        // other tests pass, means none.
        TCAnimation* animation =
            StartAnimation(MakeAnimation(8, 100, 0, 0, reverse ? "back" : "fore"), -1, reverse, 5, 100.0f);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetFrameIndex(), 5) << (reverse ? "backward" : "forward");
    }
}

TEST_F(AnimationTest, ReversedRangeShowsItsLowFrameForOneGameFrame) {
    TCAnimation* animation = StartAnimation(MakeAnimation(4, 100, 0), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    TTesObjRef active = animation->GetActiveObject();
    // The range is written to the active object of this run and not to the animation data. The
    // field counts from 1, so a last frame of 2 shows as index 1 below.
    active.SetInt(xn::AnimationFirstFrame, 3, kSetQuiet);
    active.SetInt(xn::AnimationLastFrame, 2, kSetQuiet);
    Advance(*animation, 100);
    EXPECT_EQ(animation->GetFrameIndex(), 1);
    // 1 ms is far less than the pause of 100, and the low frame is still shown.
    Advance(*animation, 1);
    EXPECT_EQ(animation->GetFrameIndex(), 1);
}

TEST_F(AnimationTest, ScriptWrittenRangeIsClampedToTheFrames) {
    TCAnimation* animation = StartAnimation(MakeAnimation(4, 100, 0), -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    TTesObjRef active = animation->GetActiveObject();
    active.SetInt(xn::AnimationLastFrame, 0, kSetAlways);
    // The value is read back from the field, so the clamp corrects what is stored. With four
    // frames, 0 becomes 1 and 9 becomes 5: the upper limit is one more than the number of frames.
    EXPECT_EQ(active.GetInt(xn::AnimationLastFrame), 1);
    active.SetInt(xn::AnimationLastFrame, 9, kSetAlways);
    EXPECT_EQ(active.GetInt(xn::AnimationLastFrame), 5);
}

TEST_F(AnimationTest, SecondOwnerKeepsTheAnimationUntilItLetsGoToo) {
    TraceFlags() = kTraceAnimation;
    LogCapture log;
    const TTesObjRef data = MakeAnimation(3, 100, 0);
    TCAnimation* first = StartAnimation(data, 7, false, -1, 100.0f);
    // A second start of the same data returns the running instance and adds 8 as another owner
    // beside 7.
    TCAnimation* second = StartAnimation(data, 8, false, -1, 100.0f);
    ASSERT_EQ(first, second);
    first->ReleaseOwner(7);
    EXPECT_NE(log.Text().find("\"walk\" (id: " + std::to_string(data.GetRef().objectId) +
                              ") not hidden because there are still other owners of this animation."),
              std::string::npos)
        << log.Text();
    ASSERT_EQ(GetRunningAnimationCount(), 1u);
    EXPECT_FALSE(first->IsInactive());
    // With the last owner gone the instance leaves the list at once, without waiting for an
    // update, so the pointers are not used after this.
    first->ReleaseOwner(8);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
}

TEST_F(AnimationTest, EndedRunIsNotRestartedAndAddedInstancesAreIndependent) {
    const TTesObjRef data = MakeAnimation(2, 100, 0);
    TCAnimation* running = StartAnimation(data, -1, false, -1, 100.0f);
    // The copy of the reference still points to the same active object, so this ends the run. It
    // stays in the list until the next update.
    TTesObjRef(running->GetActiveObject()).SetBool(xn::AnimationActive, false, kSetQuiet);
    // While the ended run is still listed, a start returns null instead of waking it up. A caller
    // has to expect that.
    EXPECT_EQ(StartAnimation(data, -1, false, -1, 100.0f), nullptr);
    UpdateAnimations(10);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
    // AddAnimation makes a new instance with each call, and the lookup by data does not find such
    // instances.
    TCAnimation* a = AddAnimation(data, false, 100.0f);
    TCAnimation* b = AddAnimation(data, false, 100.0f);
    EXPECT_NE(a, b);
    EXPECT_EQ(FindRunningAnimation(data), nullptr);
}

TEST_F(AnimationTest, PreloadedInstanceStaysListedUntilUnloaded) {
    const TTesObjRef data = MakeAnimation(2, 100, 1);
    PreloadAnimation(data);
    ASSERT_EQ(GetRunningAnimationCount(), 1u);
    // The single pass lasts 200 ms. Had the preloaded instance been playing, this second would
    // have ended it before the start below.
    UpdateAnimations(1000);
    TCAnimation* shown = StartAnimation(data, -1, false, -1, 100.0f);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsInactive());
    for (int32_t i = 0; i < 4; ++i)
        UpdateAnimations(100);
    // Reading the pointer after the end is possible here because a preloaded instance stays
    // listed. UnloadAnimation is what removes it.
    EXPECT_TRUE(shown->IsInactive());
    EXPECT_EQ(GetRunningAnimationCount(), 1u);
    UnloadAnimation(data);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
}

// A character asks for its animation every frame: the warning comes once
// for each animation.
TEST_F(AnimationTest, AnimationWithoutFramesIsRefusedWithOneWarning) {
    LogCapture log;
    const auto said = [&log](const std::string& text) {
        const std::string all = log.Text();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++n;
        return n;
    };
    const TTesObjRef empty = MakeAnimation(0, 100, 0, 0, "empty");
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(StartAnimation(empty, -1, false, -1, 100.0f), nullptr);
    EXPECT_EQ(said("Animation has no frames: \"empty\""), 1u);
    // The warning is remembered for each animation and not once for all, and AddAnimation gives it
    // just as StartAnimation does.
    EXPECT_EQ(AddAnimation(MakeAnimation(0, 100, 0, 0, "other"), false, 100.0f), nullptr);
    EXPECT_EQ(said("Animation has no frames: \"other\""), 1u) << "another animation says so too";
    EXPECT_EQ(StartAnimation(TTesObjRef(), -1, false, -1, 100.0f), nullptr);
}

// A savegame may load another object under the same table and id as an
// instance's own active object: deleting the instance leaves it alone.
TEST_F(AnimationTest, DeletingAnInstanceLeavesAnObjectOfTheSameIdAlone) {
    const TTesObjRef data = MakeAnimation(2, 100, 0);
    TCAnimation* animation = StartAnimation(data, -1, false, -1, 100.0f);
    ASSERT_NE(animation, nullptr);
    const TTesObjRef own = animation->GetActiveObject();
    // Imitates a load: the active object is taken out and a clone is put under the same id, while
    // the instance still holds the old one.
    ASSERT_TRUE(root.RemoveObject(own));
    const TTesObjRef loaded = root.CloneObjectWithId(own, false);
    ASSERT_FALSE(loaded.IsEmpty());
    // Counts the references to the animation data that come from the loaded object. Each call
    // looks them up anew, so the counts before and after the deletion can be compared.
    auto referrers = [&] {
        std::vector<TBackRef> refs;
        root.FindReferencesTo(data.GetRef(), refs);
        return std::count_if(refs.begin(), refs.end(),
                             [&](const TBackRef& ref) { return ref.source == loaded.GetRef(); });
    };
    const auto before = referrers();
    HideAnimation(data);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
    EXPECT_EQ(root.FindObject(loaded.GetRef()), loaded.Get());
    EXPECT_FALSE(loaded.IsEmpty());
    // If the deletion dropped links by id and not by object, the loaded object's link to the
    // animation would be missing from this count.
    EXPECT_EQ(referrers(), before);
}

TEST_F(AnimationTest, ActiveObjectIsDeletedWithItsInstance) {
    TCAnimation* animation = StartAnimation(MakeAnimation(2, 100, 0), -1, false, -1, 100.0f);
    // The id is copied before the instance is deleted, as the instance cannot be asked for it
    // afterwards.
    const TObjectId id = animation->GetActiveObject().GetRef();
    ASSERT_NE(root.FindObject(id), nullptr);
    DeleteAllAnimations();
    EXPECT_EQ(root.FindObject(id), nullptr);
}
