// Snoop markers of a running scene: which objects and characters get one,
// the common alpha as the fade runs, and a fade turned back half-way.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {


// A scene with two objects, one with a snoop animation and one without, and a hero who has the
// same animation. The tests start fades with ShowSnoopMarkers, advance them by passing
// milliseconds to UpdateSnoop, and read the RSnoop component of the entities.
class SceneSnoop : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        marker = Root().CreateObject(eAnimations, TTesObjRef(), -1, true);
        marker.SetSprites(xn::AnimationSprites, TSpriteList{TSprite(wxString(L"eye.png"))}, kSetQuiet);
        garden = playertest::MakeObject(Root(), eScenes, "Garden");
        tree = AddObject(marker, wxPoint(4, -30));
        stone = AddObject(TTesObjRef(), wxPoint());
        hero = playertest::MakeObject(Root(), eCharacters, "Hero");
        // The start scene and the game's first character are linked before CreateCharacters runs,
        // so the hero is created as the current character. UpdateCharacters can then bring him
        // into the scene once it has its data object.
        hero.SetLink(xn::CharacterStartScene, garden, false);
        hero.SetLink(xn::CharacterSnoopAnimation, marker, false);
        Game().SetLink(xn::GameFirstCharacter, hero, false);
        ASSERT_TRUE(control->CreateCharacters());
        scene.SetDataObject(garden);
        scene.UpdateCharacters();
    }
    void TearDown() override {
        // The scene goes first, then the animations, and the base class takes the control down
        // last, as the scene needs it until its own end.
        owned.reset();
        DeleteAllAnimations();
        GameControlTest::TearDown();
    }
    TTessarlineGame& Root() { return *control->GetGame(); }
    TTesObjRef AddObject(const TTesObjRef& animation, const wxPoint& at) {
        TTesObjRef object = Root().CreateObject(eObjects, garden, xn::SceneObjects, true);
        object.SetLink(xn::ObjectSnoopAnimation, animation, false);
        object.SetPoint(xn::ObjectSnoopAnimationPos, at, kSetQuiet);
        return object;
    }
    // Null can mean two things: there is no such entity, given as a negative number, or the entity
    // has no marker. The cast is made only after the negative case is ruled out.
    const RSnoop* MarkerOf(int32_t entity) {
        return entity < 0 ? nullptr : TEntityRegistry::Get().Find<RSnoop>(uint32_t(entity));
    }
    const RSnoop* MarkerOf(const TTesObjRef& object) { return MarkerOf(scene.FindEntityOfObject(object)); }
    const RSnoop* HeroMarker() { return MarkerOf(int32_t(control->GetCurrentCharacter()->GetEntity())); }

    TTesObjRef marker, garden, tree, stone, hero;
    // Made after the control and gone before it.
    std::unique_ptr<THScene> owned = std::make_unique<THScene>();
    // Bound to the object owned above, so it must be declared after it and must not be used once
    // TearDown has reset the pointer.
    THScene& scene = *owned;
};

TEST_F(SceneSnoop, ShowingMarksTheObjectsAndCharactersWithASnoopAnimation) {
    // No update follows, so the markers already exist but are still at alpha 0.
    scene.ShowSnoopMarkers(true, 1000);
    ASSERT_NE(MarkerOf(tree), nullptr);
    EXPECT_EQ(MarkerOf(tree)->x, 4);
    EXPECT_EQ(MarkerOf(tree)->y, -30);
    EXPECT_EQ(MarkerOf(tree)->alpha, 0.0f);
    EXPECT_EQ(MarkerOf(stone), nullptr) << "no snoop animation, no marker";
    EXPECT_NE(HeroMarker(), nullptr);
    EXPECT_EQ(scene.GetSnoopState(), TGScene::kSnoopFadingIn);
}

TEST_F(SceneSnoop, ShowOverNoTimeIsShownAtTheNextUpdate) {
    scene.ShowSnoopMarkers(true, 0);
    // Even a fade of no length needs one update to reach its end. The call to show does not do it.
    scene.UpdateSnoop(16);
    EXPECT_EQ(scene.GetSnoopState(), TGScene::kSnoopShown);
    EXPECT_EQ(MarkerOf(tree)->alpha, 1.0f);
    EXPECT_EQ(HeroMarker()->alpha, 1.0f);
    // Kept to compare the pointer: a second show must leave the same animation in place and not
    // start another.
    TCAnimation* shown = MarkerOf(tree)->animation;
    scene.ShowSnoopMarkers(true, 500);
    EXPECT_EQ(scene.GetSnoopState(), TGScene::kSnoopShown) << "show while shown changes nothing";
    EXPECT_EQ(MarkerOf(tree)->animation, shown);
}

// Half of the fade in leaves alpha 0.5, which stands for 500 of the 1000 ms of the fade out. So
// 250 ms lead to 0.25 and another 250 ms to the end, not a full second.
TEST_F(SceneSnoop, HideHalfwayThroughAFadeInFadesOutFromTheAlphaReachedOverTheTimeItStandsFor) {
    scene.ShowSnoopMarkers(true, 1000);
    scene.UpdateSnoop(500);
    ASSERT_FLOAT_EQ(scene.GetSnoopAlpha(), 0.5f);
    scene.ShowSnoopMarkers(false, 1000);
    // An update of 0 ms brings the alpha to the markers without moving the fade, which shows that
    // turning round makes no jump.
    scene.UpdateSnoop(0);
    EXPECT_FLOAT_EQ(MarkerOf(tree)->alpha, 0.5f);
    scene.UpdateSnoop(250);
    EXPECT_FLOAT_EQ(MarkerOf(tree)->alpha, 0.25f);
    scene.UpdateSnoop(250);
    EXPECT_EQ(scene.GetSnoopState(), TGScene::kSnoopOff);
    EXPECT_EQ(MarkerOf(tree), nullptr) << "the objects' markers go";
    ASSERT_NE(HeroMarker(), nullptr) << "the character keeps its marker";
    EXPECT_EQ(HeroMarker()->alpha, 0.0f);
}

TEST_F(SceneSnoop, ShowDuringAHalfDoneFadeOutFadesInFromTheAlphaReached) {
    scene.ShowSnoopMarkers(true, 0);
    // With a length of 0 even an update of 0 ms completes the fade in, so the fade out starts from
    // full alpha.
    scene.UpdateSnoop(0);
    scene.ShowSnoopMarkers(false, 1000);
    scene.UpdateSnoop(500);
    // Taken in the middle of the fade out, to prove at the end that the hero's marker was kept and
    // not made anew.
    TCAnimation* heroMarker = HeroMarker()->animation;
    scene.ShowSnoopMarkers(true, 1000);
    scene.UpdateSnoop(0);
    EXPECT_FLOAT_EQ(scene.GetSnoopAlpha(), 0.5f);
    // The fade in starts at 0.5 and not at 0: 250 of 1000 ms add 0.25, and the next 250 ms
    // complete it.
    scene.UpdateSnoop(250);
    EXPECT_FLOAT_EQ(scene.GetSnoopAlpha(), 0.75f);
    scene.UpdateSnoop(250);
    EXPECT_EQ(scene.GetSnoopState(), TGScene::kSnoopShown);
    EXPECT_EQ(HeroMarker()->animation, heroMarker) << "the kept marker fades in again";
}

} // namespace
