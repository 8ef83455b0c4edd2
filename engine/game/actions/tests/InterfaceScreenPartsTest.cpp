// The parts that show, hide, swap and fade interfaces, scroll-limit scenes
// and shake the screen: the fields they write, and what they leave alone.

#include "game/actions/tests/ActionTestFixture.h"

#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/services/TweenLists.h"

namespace {

using actiontest::ActionTest;
using actiontest::FieldWrites;
using actiontest::TPart;

class InterfaceScreenParts : public ActionTest {
protected:
    // Runs the parts as one action for a single frame, so whatever a test checks right after it
    // must have happened within that frame.
    void Run(const std::vector<TPart>& parts) {
        StartAction(MakeAction("Parts", parts));
        Frame();
    }
    // The current character with interfaces of the given classes.
    TTesObjRef CharacterWith(const std::vector<TTesObjRef>& classes, TObjectVector& interfaces) {
        TTesObjRef hero = playertest::MakeObject(Root(), eCharacters, "Hero");
        // Makes one visible interface per class in the order given, so interfaces[0] belongs to
        // classes[0]. They are appended to the caller's vector, which has to be empty for the
        // indexes to match. The hero then becomes the game's current character, whose interfaces
        // the parts work on.
        for (const TTesObjRef& interfaceClass : classes) {
            TTesObjRef interface = playertest::MakeObject(Root(), eInterfaces, "Bar");
            interface.SetLink(xn::InterfaceInterfaceClass, interfaceClass, false);
            interface.SetBool(xn::InterfaceVisible, true, kSetQuiet);
            interfaces.push_back(interface);
        }
        hero.SetLinks(xn::CharacterInterfaces, interfaces, false);
        Game().SetLink(xn::GameCurrentCharacter, hero, false);
        return hero;
    }
    TTesObjRef MakeClass(const char* name) { return playertest::MakeObject(Root(), eInterfaceClasses, name); }
};

// 1 hides the interfaces of the linked class and 2 turns their visibility over. The first one goes
// from visible to hidden by 1, back to visible by 2, and two more turns, to hidden and back, leave
// it visible.
TEST_F(InterfaceScreenParts, ShowHideInterfaceTurnedOverTwiceRestoresTheVisibility) {
    const TTesObjRef inventory = MakeClass("Inventory"), verbs = MakeClass("Verbs");
    TObjectVector interfaces;
    CharacterWith({inventory, verbs}, interfaces);
    Run({TPart{.command = ac::ShowHideInterface, .i = 1, .link = inventory}});
    EXPECT_FALSE(interfaces[0].GetBool(xn::InterfaceVisible));
    EXPECT_TRUE(interfaces[1].GetBool(xn::InterfaceVisible)) << "another class";
    Run({TPart{.command = ac::ShowHideInterface, .i = 2, .link = inventory}});
    EXPECT_TRUE(interfaces[0].GetBool(xn::InterfaceVisible));
    Run({TPart{.command = ac::ShowHideInterface, .i = 2, .link = inventory}});
    Run({TPart{.command = ac::ShowHideInterface, .i = 2, .link = inventory}});
    EXPECT_TRUE(interfaces[0].GetBool(xn::InterfaceVisible));
}

// An interface whose class the character does not have yet goes to the end of the list. One whose
// class is there already takes the old one out and also goes to the end, not into the old place:
// [Inventory bar, Verb bar] becomes [Verb bar, Bag]. The scroll position 4 moves from the old
// interface to the new one.
TEST_F(InterfaceScreenParts, ChangeInterfaceAppendsANewClassAndReplacesAKnownOneWithItsScrollPosition) {
    const TTesObjRef inventory = MakeClass("Inventory"), verbs = MakeClass("Verbs");
    TObjectVector interfaces;
    TTesObjRef hero = CharacterWith({inventory}, interfaces);
    interfaces[0].SetInt(xn::InterfaceItemsScrollPosition, 4, kSetQuiet);
    TTesObjRef verbBar = playertest::MakeObject(Root(), eInterfaces, "Verb bar");
    verbBar.SetLink(xn::InterfaceInterfaceClass, verbs, false);
    Run({TPart{.command = ac::ChangeInterface, .link = verbBar}});
    TObjectVector now;
    hero.GetLinks(xn::CharacterInterfaces, 0, now);
    EXPECT_EQ(now, (TObjectVector{interfaces[0], verbBar}));
    TTesObjRef bag = playertest::MakeObject(Root(), eInterfaces, "Bag");
    bag.SetLink(xn::InterfaceInterfaceClass, inventory, false);
    Run({TPart{.command = ac::ChangeInterface, .link = bag}});
    hero.GetLinks(xn::CharacterInterfaces, 0, now);
    EXPECT_EQ(now, (TObjectVector{verbBar, bag}));
    EXPECT_EQ(bag.GetInt(xn::InterfaceItemsScrollPosition), 4);
}

// The part is given the first and last position, both inside the area, while the scene stores the
// start and the extent, which is last - first + 1.
struct TAreaCase {
    int32_t first, last;
    int32_t extent;
};

class ScrollableArea : public InterfaceScreenParts, public testing::WithParamInterface<TAreaCase> {};

TEST_P(ScrollableArea, InclusiveEdgesGiveTheExtentAndLeaveTheOtherAxis) {
    TTesObjRef scene = playertest::MakeObject(Root(), eScenes, "Hall");
    const TAreaCase& c = GetParam();
    scene.SetRect(xn::SceneScrollableArea, TRect(1, 2, 3, 4), kSetQuiet);
    Run({TPart{.command = ac::SetHorizontalScrollableArea, .i = c.first, .altInt = c.last, .link = scene}});
    EXPECT_EQ(scene.GetRect(xn::SceneScrollableArea), TRect(c.first, 2, c.extent, 4));
    // Puts the starting area back, so that the vertical part is also checked against known values
    // on the axis it must not touch.
    scene.SetRect(xn::SceneScrollableArea, TRect(1, 2, 3, 4), kSetQuiet);
    Run({TPart{.command = ac::SetVerticalScrollableArea, .i = c.first, .altInt = c.last, .link = scene}});
    EXPECT_EQ(scene.GetRect(xn::SceneScrollableArea), TRect(1, c.first, 3, c.extent));
}

// 100 to 1379 covers 1280 positions. A last edge just before the first gives 0, and one further
// back gives a negative extent, 50 - 100 + 1 = -49, which is stored as it is and not raised to 0.
INSTANTIATE_TEST_SUITE_P(InterfaceScreenParts, ScrollableArea,
                         testing::Values(TAreaCase{100, 1379, 1280}, TAreaCase{100, 99, 0},
                                         TAreaCase{100, 50, -49}));

// 0 starts and 1 stops; altInt is the force and altInt2 the speed. A start with force 0 leaves the
// quake off even though a speed is given.
TEST_F(InterfaceScreenParts, AnEarthquakeStartsOnlyWithAForce) {
    Run({TPart{.command = ac::StartStopEarthquake, .i = 0, .altInt = 0, .altInt2 = 7}});
    EXPECT_FALSE(Game().GetBool(xn::GameQuake));
    Run({TPart{.command = ac::StartStopEarthquake, .i = 0, .altInt = 5, .altInt2 = 7}});
    EXPECT_TRUE(Game().GetBool(xn::GameQuake));
    EXPECT_EQ(Game().GetInt(xn::GameQuakeForce), 5);
    EXPECT_EQ(Game().GetInt(xn::GameQuakeSpeed), 7);
    Run({TPart{.command = ac::StartStopEarthquake, .i = 1}});
    EXPECT_FALSE(Game().GetBool(xn::GameQuake));
    // Counting begins only now, with the quake already off, so the one write it sees is the
    // repeated stop. Code that skipped the write because the field is already false would fail
    // here.
    FieldWrites stops(Game(), xn::GameQuake);
    Run({TPart{.command = ac::StartStopEarthquake, .i = 1}});
    EXPECT_EQ(stops.count, 1) << "a stop is told even when nothing shakes";
}

// A linked value takes the place of the part's own target: 60 is stored and not 20. Without the
// second link the 20 is used. The time comes from altInt in both runs.
TEST_F(InterfaceScreenParts, FadeObjectTakesItsTargetFromALinkedValue) {
    const TTesObjRef scene = playertest::MakeObject(Root(), eScenes, "Room");
    TTesObjRef object = Root().CreateObject(eObjects, scene, xn::SceneObjects, true);
    Run({TPart{.command = ac::FadeObject, .i = 20, .altInt = 300, .link = object,
               .altLink = MakeValue("Target", 60)}});
    EXPECT_EQ(object.GetInt(xn::ObjectDestVisibility), 60);
    EXPECT_EQ(object.GetInt(xn::ObjectTimeToDestVisibility), 300);
    Run({TPart{.command = ac::FadeObject, .i = 20, .altInt = 0, .link = object}});
    EXPECT_EQ(object.GetInt(xn::ObjectDestVisibility), 20);
}

TEST_F(InterfaceScreenParts, ShowHideCursorAndInterfacesHideOnlyForOne) {
    Run({TPart{.command = ac::ShowHideCursor, .i = 1}, TPart{.command = ac::ShowHideInterfaces, .i = 1}});
    EXPECT_TRUE(Game().GetBool(xn::GameHideCursor));
    EXPECT_TRUE(Game().GetBool(xn::GameHideInterfaces));
    // Both fields are true from the run before, so this shows that 2 and 0 write false and do not
    // just leave them alone.
    Run({TPart{.command = ac::ShowHideCursor, .i = 2}, TPart{.command = ac::ShowHideInterfaces, .i = 0}});
    EXPECT_FALSE(Game().GetBool(xn::GameHideCursor));
    EXPECT_FALSE(Game().GetBool(xn::GameHideInterfaces));
}

TEST_F(InterfaceScreenParts, FadeToColorSetsTheColourAtOnceAndFadesTheOverlayOverTheTime) {
    Game().SetInt(xn::GameOverlayVisibility, 80, kSetQuiet);
    Run({TPart{.command = ac::FadeToColor, .i = 1000, .altInt = 0, .altInt2 = 0x00FF00}});
    EXPECT_EQ(Game().GetInt(xn::GameOverlayColor), 0x00FF00);
    // A reference to the control's own list, so the size checked at the end is the current one.
    // The test steps the tween by hand: after 500 of 1000 ms the overlay is halfway from 80 to 0,
    // at about 40.
    std::vector<ObjectTween>& tweens = control->GetTweenLists().objectTweens;
    ASSERT_EQ(tweens.size(), 1u);
    tweens[0].Step(500);
    EXPECT_NEAR(Game().GetInt(xn::GameOverlayVisibility), 40, 1);
    tweens[0].Step(500);
    EXPECT_EQ(Game().GetInt(xn::GameOverlayVisibility), 0) << "clear after one second";
    Run({TPart{.command = ac::FadeToColor, .i = 1000, .altInt = 50, .altInt2 = 0}});
    EXPECT_EQ(tweens.size(), 1u) << "the running fade is replaced";
}

TEST_F(InterfaceScreenParts, SetFadeEffectWritesTheEffectAndItsDelay) {
    Run({TPart{.command = ac::SetFadeEffect, .i = 3, .altInt = 600}});
    EXPECT_EQ(Game().GetInt(xn::GameFadeEffect), 3);
    EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), 600);
}

// Animations of two frames whose pictures need not exist.
class AnimationParts : public InterfaceScreenParts {
protected:
    // Running animations are counted in the tests below, so none may be left from an earlier test.
    // TearDown clears them again before the base fixture is taken down, in the reverse order of
    // SetUp.
    void SetUp() override {
        InterfaceScreenParts::SetUp();
        DeleteAllAnimations();
    }
    void TearDown() override {
        DeleteAllAnimations();
        InterfaceScreenParts::TearDown();
    }
    TTesObjRef MakeAnimation(const char* name) {
        TTesObjRef animation = playertest::MakeObject(Root(), eAnimations, name);
        animation.SetSprites(xn::AnimationSprites,
                             TSpriteList{TSprite(wxString(L"a.png")), TSprite(wxString(L"b.png"))},
                             kSetQuiet);
        animation.SetInt(xn::AnimationPause, 100, kSetQuiet);
        return animation;
    }
    // Finds the active object that belongs to a started animation. The parts change this object's
    // frames and position, so the tests read the results here and not from the animation itself.
    TTesObjRef Running(const TTesObjRef& animation) {
        return Root().GetActiveObject(eActiveAnimations, animation.GetRef());
    }
};

// Setting a frame on an animation that does not run must not create an active object as a side
// effect, hence the count of 0 before the start.
TEST_F(AnimationParts, FrameRangeOfARunningAnimationOnly) {
    const TTesObjRef walk = MakeAnimation("Walk");
    Run({TPart{.command = ac::SetFirstAnimationFrame, .i = 1, .link = walk}});
    EXPECT_EQ(Root().GetObjectCount(eActiveAnimations), 0) << "nothing made for an animation that does not run";
    ASSERT_NE(StartAnimation(walk, -1, false, -1, 100.0f), nullptr);
    Run({TPart{.command = ac::SetFirstAnimationFrame, .i = 1, .link = walk},
         TPart{.command = ac::SetLastAnimationFrame, .i = 1, .link = walk}});
    EXPECT_EQ(Running(walk).GetInt(xn::AnimationFirstFrame), 1);
    EXPECT_EQ(Running(walk).GetInt(xn::AnimationLastFrame), 1);
}

TEST_F(AnimationParts, SetAnimationPositionByMode) {
    const TTesObjRef walk = MakeAnimation("Walk");
    ASSERT_NE(StartAnimation(walk, -1, false, -1, 100.0f), nullptr);
    struct Case {
        int32_t mode;
        wxPoint expected;
    };
    for (const Case& c : {Case{0, {10, 20}}, Case{1, {13, 24}}, Case{2, {7, 16}}, Case{5, {10, 20}}}) {
        SCOPED_TRACE(c.mode);
        // Each case starts again from (10, 20), since the modes build on the current position.
        // With operands 3 and 4, mode 1 adds to reach (13, 24) and mode 2 subtracts to reach (7,
        // 16); the unlisted mode 5 changes nothing.
        Running(walk).SetPoint(xn::AnimationCurrentPosition, wxPoint(10, 20), kSetQuiet);
        Run({TPart{.command = ac::SetAnimationPosition, .i = c.mode == 0 ? 10 : 3, .altInt = c.mode == 0 ? 20 : 4,
                   .altInt2 = c.mode, .link = walk}});
        EXPECT_EQ(Running(walk).GetPoint(xn::AnimationCurrentPosition), c.expected);
    }
}

// Without a link, the part finds its animation through the owner of its action: the frame belongs
// to walk, so walk moves. An action owned by a scene object leads to no animation and moves
// nothing.
TEST_F(AnimationParts, SetAnimationPositionWithoutLinkMovesTheAnimationOfTheFramesAction) {
    const TTesObjRef walk = MakeAnimation("Walk");
    ASSERT_NE(StartAnimation(walk, -1, false, -1, 100.0f), nullptr);
    Running(walk).SetPoint(xn::AnimationCurrentPosition, wxPoint(0, 0), kSetQuiet);
    const TTesObjRef frame = Root().CreateObject(eAnimationFrames, walk, xn::AnimationPropertyFrames, true);
    const TTesObjRef object = Root().CreateObject(eObjects, TTesObjRef(), -1, true);
    // Run cannot be used here because the action needs a chosen owner. Mode 1 adds 5 and 6 to the
    // position, so if the object's action had moved walk too, the second check would find (10,
    // 12).
    const auto runOwnedBy = [&](const TTesObjRef& owner) {
        TTesObjRef action = Root().CreateObject(eActions, owner, -1, true);
        AddPart(action, TPart{.command = ac::SetAnimationPosition, .i = 5, .altInt = 6, .altInt2 = 1});
        StartAction(action);
        Frame();
    };
    runOwnedBy(object);
    EXPECT_EQ(Running(walk).GetPoint(xn::AnimationCurrentPosition), wxPoint(0, 0)) << "a scene object's action";
    runOwnedBy(frame);
    EXPECT_EQ(Running(walk).GetPoint(xn::AnimationCurrentPosition), wxPoint(5, 6)) << "the frame's action";
}

TEST_F(AnimationParts, PreloadNotWhenSkippedUnloadNotWhenStarted) {
    const TTesObjRef walk = MakeAnimation("Walk");
    TGAction* cut = StartAction(MakeAction("Cut", {TPart{.command = ac::PreloadUnloadAnimation, .i = 0, .link = walk}}));
    TActionSkipRecord record;
    // Executes the action directly as skipped, in place of a frame, so the preload part is met
    // only in that mode. The finished run is then deleted by hand.
    cut->Execute(0, true, &record);
    DeleteFinishedActions();
    EXPECT_EQ(GetRunningAnimationCount(), 0u) << "no preload in a skipped cutscene";
    Run({TPart{.command = ac::PreloadUnloadAnimation, .i = 0, .link = walk}});
    EXPECT_EQ(GetRunningAnimationCount(), 1u);
    Run({TPart{.command = ac::PreloadUnloadAnimation, .i = 1, .link = walk}});
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
    // A preloaded animation counts as running just like a started one, so the count alone does not
    // tell them apart. The same unload that removed the preloaded one must leave this one, because
    // it was started.
    ASSERT_NE(StartAnimation(walk, -1, false, -1, 100.0f), nullptr);
    Run({TPart{.command = ac::PreloadUnloadAnimation, .i = 1, .link = walk}});
    EXPECT_EQ(GetRunningAnimationCount(), 1u) << "a started animation stays";
}

} // namespace
