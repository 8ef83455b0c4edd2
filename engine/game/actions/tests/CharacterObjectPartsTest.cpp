// The parts that walk, turn, place and switch characters, hand items around
// and move scene objects: a scene shown with the current character on it.

#include "game/actions/tests/ActionTestFixture.h"

#include "data/schema/TSCharacter.h"
#include "game/control/TSceneControl.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "game/services/TweenLists.h"
#include "text/TextLanguages.h"

namespace {

using actiontest::ActionTest;
using actiontest::Mark;
using actiontest::TPart;

// Puts two characters on one scene, Hero as the current one and Friend as the other, and runs
// single parts against them. A part runs either in a normal action for one frame or once with the
// skip flag of a cutscene. The tests then read the outcome from the data objects, which hold
// links, points and directions, and from the running characters made out of them. Tweens are
// stepped by hand, so the tests choose how much time passes.
class CharacterObjectParts : public ActionTest {
protected:
    // The order matters. Both characters must exist in the data, with Hero linked as the game's
    // first character, before CreateCharacters builds the running ones. The tests count on Hero
    // being the current character from then on. The scene is set last, and the assert makes sure a
    // shown scene exists, because later tests dereference it without asking.
    void SetUp() override {
        ActionTest::SetUp();
        room = playertest::MakeObject(Root(), eScenes, "Room");
        hero = AddCharacter("Hero", room, wxPoint(100, 100));
        Game().SetLink(xn::GameFirstCharacter, hero, false);
        friendly = AddCharacter("Friend", room, wxPoint(200, 100));
        ASSERT_TRUE(control->CreateCharacters());
        control->GetSceneControl().SetCurrentSceneObject(room);
        ASSERT_NE(control->GetActiveScene(), nullptr);
    }
    // Writes only the start scene and start position. The running character comes from
    // CreateCharacters in SetUp, so one added by a test itself would have no running counterpart
    // yet.
    TTesObjRef AddCharacter(const char* name, const TTesObjRef& scene, const wxPoint& at) {
        TTesObjRef character = playertest::MakeObject(Root(), eCharacters, name);
        character.SetLink(xn::CharacterStartScene, scene, false);
        character.SetPoint(xn::CharacterStartPos, at, kSetQuiet);
        return character;
    }
    // Creates the object inside the scene's own object list rather than at the root. The offset is
    // not set here; a test that needs one writes it afterwards.
    TTesObjRef AddObject(const TTesObjRef& scene, const wxPoint& position, int32_t direction = 0) {
        TTesObjRef object = Root().CreateObject(eObjects, scene, xn::SceneObjects, true);
        object.SetPoint(xn::ObjectPosition, position, kSetQuiet);
        object.SetInt(xn::ObjectDirection, direction, kSetQuiet);
        return object;
    }
    // Dereferences the lookup unchecked, so pass only characters that already existed when SetUp
    // called CreateCharacters.
    THCharacter& Running(const TTesObjRef& character) { return *control->FindCharacterOrNull(character); }
    // The part alone in an action, one frame; whether it still runs.
    bool RunOneFrame(const TPart& part) {
        const TTesObjRef action = MakeAction("Parts", {part});
        StartAction(action);
        Frame();
        return IsActionRunning(action);
    }
    // The part executed once as in a skipped cutscene.
    TActionSkipRecord RunSkipped(const TPart& part) {
        TActionSkipRecord record;
        TGAction* run = StartAction(MakeAction("Skipped", {part}));
        // StartAction may return null, and then the record goes back as constructed. Otherwise the
        // part runs directly with the skip flag set, without a Frame call, and notes in the record
        // what it leaves to be done after the skip.
        if (run != nullptr) run->Execute(16, true, &record);
        DeleteFinishedActions();
        return record;
    }
    // Steps the tweens directly instead of through Frame, so a test knows the exact time each one
    // has received. The loop takes nothing out of the list, so finished tweens stay there.
    void StepTweens(double ms) {
        for (ObjectTween& tween : control->GetTweenLists().objectTweens)
            tween.Step(ms);
    }

    TTesObjRef room, hero, friendly;
};

// Both parts ask to wait, but in different fields: CharacterGoto takes the wait from Int, while
// CharacterGotoXy needs Int and AltInt for x and y and takes it from AltInt2. The target equals
// the start position (100, 100), so there is no walk to wait for.
TEST_F(CharacterObjectParts, CharacterGotoWithWaitToWhereTheCharacterStandsEndsInTheSameFrame) {
    const TTesObjRef spot = AddObject(room, wxPoint(100, 100));
    EXPECT_FALSE(RunOneFrame({.command = ac::CharacterGoto, .i = 1, .link = hero, .altLink = spot}));
    EXPECT_FALSE(RunOneFrame({.command = ac::CharacterGotoXy, .i = 100, .altInt = 100, .altInt2 = 1, .link = hero}));
}

// The goal lies 40 to the right of the hero, far enough that the walk is still on after two
// frames.
TEST_F(CharacterObjectParts, CharacterGotoWithWaitWaitsUntilTheWalkEnds) {
    const TTesObjRef action =
        MakeAction("Walk", {{.command = ac::CharacterGotoXy, .i = 140, .altInt = 100, .altInt2 = 1, .link = hero}});
    StartAction(action);
    Frame();
    ASSERT_TRUE(Running(hero).IsBusy());
    EXPECT_TRUE(IsActionRunning(action));
    Frame();
    EXPECT_TRUE(IsActionRunning(action));
    // Ends the walk at once, so the test does not depend on walking speed. The part notices only
    // when it is executed again, hence the further frame before the last check.
    Running(hero).FinishWalk();
    Frame();
    EXPECT_FALSE(IsActionRunning(action));
}

TEST_F(CharacterObjectParts, CharacterGotoInASkippedCutscenePlacesTheCharacterAndNeverWaits) {
    TTesObjRef spot = AddObject(room, wxPoint(250, 90));
    // The goal becomes 250 + 5 and 90 + 5. No frame follows, so the position checked below was
    // written by the skipped execution itself and not by a walk.
    spot.SetPoint(xn::ObjectOffset, wxPoint(5, 5), kSetQuiet);
    RunSkipped({.command = ac::CharacterGoto, .i = 1, .link = hero, .altLink = spot});
    EXPECT_EQ(hero.GetPoint(xn::CharacterPosition), wxPoint(255, 95)) << "the object's point with its offset";
    EXPECT_FALSE(Running(hero).IsBusy());
}

// The walk comes from an action of its own, separate from the cutscene. Skipping therefore has to
// finish walks that the skipped action did not start.
TEST_F(CharacterObjectParts, SkippingACutsceneBringsAWalkingCharacterToItsDestination) {
    const TTesObjRef walk = MakeAction("Walk", {{.command = ac::CharacterGotoXy, .i = 300, .altInt = 100, .link = hero}});
    StartAction(walk);
    Frame();
    ASSERT_TRUE(Running(hero).IsBusy());
    // The long pause keeps this action running, so that it is still there to be skipped.
    TGAction* cutscene = StartAction(MakeAction("Cut", {TPart{.command = ac::MakePause, .i = 100000}}));
    Frame();
    // The link needs the active object, which exists only once the action has been started. It
    // marks that running action as the cutscene for SkipCutscene.
    Game().SetLink(xn::GameCutsceneAction, cutscene->GetActiveObject(), false);
    SkipCutscene();
    EXPECT_FALSE(Running(hero).IsBusy());
    EXPECT_EQ(hero.GetPoint(xn::CharacterPosition), wxPoint(300, 100));
}

TEST_F(CharacterObjectParts, AlignCharacterTurnsOnlyAStandingCharacter) {
    hero.SetInt(xn::CharacterDirection, 0, kSetChanged);
    // The object has the hero's x and a y smaller by 80. Screen y grows downward, so it lies
    // straight above, which is direction 90. Int holds 180 to show that a linked object wins over
    // it.
    const TTesObjRef north = AddObject(room, wxPoint(100, 20));
    EXPECT_FALSE(RunOneFrame({.command = ac::AlignCharacter, .i = 180, .link = hero, .altLink = north}));
    EXPECT_EQ(hero.GetInt(xn::CharacterDirection), 90) << "toward the object, not Int";
    // Writing the destination with kSetChanged is enough to start a walk; no goto part is needed.
    // The way leads straight to the right, so the hero faces 0, and 180 would show up below if the
    // part turned it.
    hero.SetPoint(xn::CharacterDestination, wxPoint(300, 100), kSetChanged);
    ASSERT_EQ(Running(hero).GetState(), kStateWalking);
    EXPECT_FALSE(RunOneFrame({.command = ac::AlignCharacter, .i = 180, .link = hero}));
    EXPECT_EQ(hero.GetInt(xn::CharacterDirection), 0) << "a walking character is not turned";
}

// In mode 1 the current character follows the linked one, and the action and reach distance are
// stored on the follower. In the other mode tried, 0, the linked character follows the current
// one.
TEST_F(CharacterObjectParts, FollowCharacterModeOneMakesTheCurrentCharacterTheFollower) {
    const TTesObjRef onArrival = MakeAction("Arrived", {});
    RunOneFrame({.command = ac::FollowCharacter, .i = 1, .altInt = 30, .link = friendly, .altLink = onArrival});
    EXPECT_TRUE(hero.GetLink(xn::CharacterFollowCharacter) == friendly);
    EXPECT_TRUE(hero.GetLink(xn::CharacterFollowAction) == onArrival);
    EXPECT_EQ(hero.GetInt(xn::CharacterFollowReachDistance), 30);
    // Removes the hero's link from the first part, so that the later check for an empty link
    // speaks of mode 0 alone.
    RunOneFrame({.command = ac::StopFollow, .link = hero});
    RunOneFrame({.command = ac::FollowCharacter, .i = 0, .link = friendly});
    EXPECT_TRUE(friendly.GetLink(xn::CharacterFollowCharacter) == hero) << "any other mode: the other way round";
    EXPECT_TRUE(hero.GetLink(xn::CharacterFollowCharacter).IsEmpty());
    // The empty link stands for the current character, and mode 1 makes that same character the
    // follower, so both ends of the link are the hero.
    RunOneFrame({.command = ac::FollowCharacter, .i = 1});
    EXPECT_TRUE(hero.GetLink(xn::CharacterFollowCharacter) == hero) << "an empty link: it follows itself";
}

// Direction -1 means the object's own, here 45, while a given one such as 270 is used as it is.
// The second run leaves the hero at the same place, so only the direction tells the two apart.
TEST_F(CharacterObjectParts, SetCharacterToObjectWithDirectionMinusOneTakesTheObjectsDirection) {
    const TTesObjRef door = AddObject(room, wxPoint(60, 70), 45);
    RunOneFrame({.command = ac::SetCharacterToObject, .i = -1, .link = hero, .altLink = door});
    EXPECT_EQ(hero.GetPoint(xn::CharacterPosition), wxPoint(60, 70));
    EXPECT_EQ(hero.GetInt(xn::CharacterDirection), 45);
    RunOneFrame({.command = ac::SetCharacterToObject, .i = 270, .altLink = door});
    EXPECT_EQ(hero.GetInt(xn::CharacterDirection), 270) << "an empty link: the current character";
}

// Here -1 keeps the 90 the character already has, unlike SetCharacterToObject, where -1 reads the
// direction of the object. The first part names no character and so moves the current one; the
// second names no scene and still places the friend.
TEST_F(CharacterObjectParts, SetCharacterToPositionKeepsTheDirectionForMinusOne) {
    hero.SetInt(xn::CharacterDirection, 90, kSetChanged);
    RunOneFrame({.command = ac::SetCharacterToPosition, .i = 30, .altInt = 40, .altInt2 = -1, .altLink = room});
    EXPECT_EQ(hero.GetPoint(xn::CharacterPosition), wxPoint(30, 40));
    EXPECT_EQ(hero.GetInt(xn::CharacterDirection), 90);
    RunOneFrame({.command = ac::SetCharacterToPosition, .i = 50, .altInt = 40, .altInt2 = 180, .link = friendly});
    EXPECT_EQ(friendly.GetPoint(xn::CharacterPosition), wxPoint(50, 40));
    EXPECT_EQ(friendly.GetInt(xn::CharacterDirection), 180);
}

TEST_F(CharacterObjectParts, ChangeWaysystemReachesOnlyTheCharactersOfItsSceneAndStopsTheirWalks) {
    const TTesObjRef hall = playertest::MakeObject(Root(), eScenes, "Hall");
    // The friend leaves the room before either walk begins, so both characters are walking and
    // differ in the scene they are on.
    friendly.SetLink(xn::CharacterScene, hall, true);
    // The way system is created in the room's own list. The part carries only this link, so it
    // names no scene itself.
    const TTesObjRef roomWays = Root().CreateObject(eWaySystems, room, xn::SceneWaySystems, true);
    hero.SetPoint(xn::CharacterDestination, wxPoint(300, 100), kSetChanged);
    friendly.SetPoint(xn::CharacterDestination, wxPoint(10, 100), kSetChanged);
    ASSERT_TRUE(Running(hero).IsBusy());
    ASSERT_TRUE(Running(friendly).IsBusy());
    RunOneFrame({.command = ac::ChangeWaysystem, .link = roomWays});
    EXPECT_TRUE(room.GetLink(xn::SceneCurrentWaySystem) == roomWays);
    EXPECT_FALSE(Running(hero).IsBusy()) << "the walk on the scene stopped";
    EXPECT_TRUE(Running(friendly).IsBusy()) << "a character on another scene walks on";
}

// The mark behind the part appears in the same frame, so a refused change does not hold up the
// action. The test asks for the change again once the text is gone.
TEST_F(CharacterObjectParts, ChangeCharacterWaitsForNoSpeechTextAndTheActionGoesOn) {
    TTesObjRef line = playertest::MakeObject(Root(), eTexts, "Line");
    TTextRecord words;
    words.text = TUtf8String::FromCStr("Hello");
    words.language = GetCurrentLanguage();
    line.SetRecordList(xn::TextTextLanguages, TRecordList{words}, kSetAlways);
    // The control takes ownership of the text through the unique pointer; passing null further
    // down removes it again.
    control->SetSpeechText(std::make_unique<THText>(Root().CreateActiveObject(eActiveTexts, line), line,
                                                    control->GetCurrentCharacter(), TTesObjRef(), TTextDisplay()));
    const TTesObjRef action = MakeAction("Switch", {{.command = ac::ChangeCharacter, .link = friendly}, Mark("on")});
    StartAction(action);
    Frame();
    EXPECT_TRUE(control->GetCurrentCharacter()->GetDataObject() == hero);
    EXPECT_EQ(Marks(), "on");
    control->SetSpeechText(nullptr);
    RunOneFrame({.command = ac::ChangeCharacter, .link = friendly});
    EXPECT_TRUE(control->GetCurrentCharacter()->GetDataObject() == friendly);
}

TEST_F(CharacterObjectParts, ChangeCharacterLeavesTheCharacterWhileADialogIsShown) {
    TTesObjRef game = Game();
    // The link alone counts as a shown dialog; none is started here. Clearing it is enough for the
    // next part to switch.
    game.SetLink(xn::GameDialog, playertest::MakeObject(Root(), eDialogs, "Talk"), false);
    RunOneFrame({.command = ac::ChangeCharacter, .link = friendly});
    EXPECT_TRUE(control->GetCurrentCharacter()->GetDataObject() == hero);
    game.ClearLink(xn::GameDialog, false);
    RunOneFrame({.command = ac::ChangeCharacter, .link = friendly});
    EXPECT_TRUE(control->GetCurrentCharacter()->GetDataObject() == friendly);
}

// RunSkipped returns the record without applying it, so Hero stays current while the record names
// Friend and the room Friend is on.
TEST_F(CharacterObjectParts, ChangeCharacterInASkippedCutsceneOnlyRecordsTheCharacterAndItsScene) {
    const TActionSkipRecord record = RunSkipped({.command = ac::ChangeCharacter, .link = friendly});
    EXPECT_TRUE(record.Character == friendly);
    EXPECT_TRUE(record.Scene == room);
    EXPECT_TRUE(control->GetCurrentCharacter()->GetDataObject() == hero);
}

TEST_F(CharacterObjectParts, HideCharacterHidesOnlyForOne) {
    // Mode 1 is repeated before mode 2, because only a hidden character can show that mode 2 makes
    // it visible.
    for (const auto& [mode, active] : {std::pair{1, false}, {0, true}, {1, false}, {2, true}}) {
        RunOneFrame({.command = ac::HideCharacter, .i = mode, .link = friendly});
        EXPECT_EQ(friendly.GetBool(xn::CharacterActive), active) << mode;
    }
}

// Link is the giver and AltLink the receiver. After the first run the hero holds both key and
// coin, so the count of 0 at the end means that two items were lost by giving them to their own
// holder.
TEST_F(CharacterObjectParts, GiveAllItemsToItselfLeavesTheCharacterWithoutItems) {
    const TTesObjRef key = playertest::MakeObject(Root(), eObjects, "Key");
    const TTesObjRef coin = playertest::MakeObject(Root(), eObjects, "Coin");
    TSCharacter(hero).AddItem(key, false);
    TSCharacter(friendly).AddItem(coin, false);
    RunOneFrame({.command = ac::GiveAllItemsToCharacter, .link = friendly, .altLink = hero});
    EXPECT_TRUE(TSCharacter(hero).HasItem(coin));
    EXPECT_TRUE(TSCharacter(hero).HasItem(key));
    EXPECT_EQ(friendly.GetListCount(xn::CharacterItems), 0);
    RunOneFrame({.command = ac::GiveAllItemsToCharacter, .link = hero, .altLink = hero});
    EXPECT_EQ(hero.GetListCount(xn::CharacterItems), 0);
}

// Int 0 adds and 1 removes, and an empty AltLink stands for the current character. The first two
// parts therefore address the hero both times, once by default and once by name, and the key is
// still counted once.
TEST_F(CharacterObjectParts, AddRemoveItemAddsOnceAndTakesTheItemOutOfTheHand) {
    const TTesObjRef key = MakeItem("Key");
    RunOneFrame({.command = ac::AddRemoveItem, .i = 0, .link = key});
    RunOneFrame({.command = ac::AddRemoveItem, .i = 0, .link = key, .altLink = hero});
    EXPECT_EQ(hero.GetListCount(xn::CharacterItems), 1) << "a held item is not added twice";
    const TTesObjRef stone = MakeItem("Stone");
    // Puts the stone in the hand without giving it to a character. Removing it from the friend,
    // who has no stone, must still clear both the used item and the picked flag.
    Game().SetLink(xn::GameUsedItem, stone, true);
    Game().SetBool(xn::GameUsedItemPicked, true, kSetChanged);
    RunOneFrame({.command = ac::AddRemoveItem, .i = 1, .link = stone, .altLink = friendly});
    EXPECT_TRUE(Game().GetLink(xn::GameUsedItem).IsEmpty()) << "dropped though the character never held it";
    EXPECT_FALSE(Game().GetBool(xn::GameUsedItemPicked));
    RunOneFrame({.command = ac::AddRemoveItem, .i = 1, .link = key});
    EXPECT_EQ(hero.GetListCount(xn::CharacterItems), 0);
}

// The target is a place in the scene, but the tween runs on the offset. From position (100, 50) to
// (200, 150) the offset has to reach (100, 100), and after 500 of 1000 ms it stands at (50, 50).
TEST_F(CharacterObjectParts, MoveObjectToTwiceContinuesFromTheOffsetReachedToTheSamePlace) {
    const TTesObjRef box = AddObject(room, wxPoint(100, 50));
    RunOneFrame({.command = ac::MoveObjectTo, .i = 200, .altInt = 150, .altInt2 = 1000, .link = box});
    StepTweens(500);
    const wxPoint halfway = box.GetPoint(xn::ObjectOffset);
    EXPECT_EQ(halfway, wxPoint(50, 50));
    RunOneFrame({.command = ac::MoveObjectTo, .i = 200, .altInt = 150, .altInt2 = 1000, .link = box});
    ASSERT_EQ(control->GetTweenLists().objectTweens.size(), 1u) << "the second move replaces the first";
    const ObjectTween& tween = control->GetTweenLists().objectTweens.front();
    // The new tween starts at the 50 already reached, yet still ends at 100, since the goal is
    // measured from the object's position alone. Adding the reached offset would give 150 and
    // overshoot the place.
    EXPECT_EQ(tween.first.from, 50.0);
    EXPECT_EQ(tween.first.to, 100.0);
    StepTweens(1000);
    EXPECT_EQ(box.GetPoint(xn::ObjectOffset), wxPoint(100, 100));
}

// MoveObject is relative to the offset the object already has: 3 + 10 and 4 - 20 give (13, -16). A
// duration of 0 still creates a tween, and a single step of 1 ms completes it.
TEST_F(CharacterObjectParts, MoveObjectOverNoTimeArrivesAfterOneMillisecond) {
    TTesObjRef box = AddObject(room, wxPoint(100, 50));
    box.SetPoint(xn::ObjectOffset, wxPoint(3, 4), kSetQuiet);
    RunOneFrame({.command = ac::MoveObject, .i = 10, .altInt = -20, .altInt2 = 0, .link = box});
    StepTweens(1);
    EXPECT_EQ(box.GetPoint(xn::ObjectOffset), wxPoint(13, -16));
    // StepTweens leaves the finished tween in the list, so it is cleared here to let the next
    // check speak only of the part with the empty link.
    control->GetTweenLists().objectTweens.clear();
    RunOneFrame({.command = ac::MoveObject, .i = 10, .altInt = -20, .altInt2 = 0});
    EXPECT_TRUE(control->GetTweenLists().objectTweens.empty()) << "an empty link moves nothing";
}

// Int 0 shows and 1 hides, with the time in AltInt. Halfway through hiding, the alpha is 0.5, and
// showing goes on from there instead of starting at 0. Only half of the range is left, so 500 of
// the 1000 ms are enough to finish.
TEST_F(CharacterObjectParts, ShowHideSnoopAnimationsShowDuringAHalfDoneFadeOutFadesInFromTheAlphaReached) {
    THScene& shown = *control->GetActiveScene();
    RunOneFrame({.command = ac::ShowHideSnoopAnimations, .i = 0, .altInt = 0});
    EXPECT_EQ(shown.GetSnoopState(), TGScene::kSnoopShown) << "over no time: shown in the same frame";
    RunOneFrame({.command = ac::ShowHideSnoopAnimations, .i = 1, .altInt = 1000});
    shown.UpdateSnoop(500);
    RunOneFrame({.command = ac::ShowHideSnoopAnimations, .i = 0, .altInt = 1000});
    EXPECT_EQ(shown.GetSnoopState(), TGScene::kSnoopFadingIn);
    EXPECT_FLOAT_EQ(shown.GetSnoopAlpha(), 0.5f);
    shown.UpdateSnoop(500);
    EXPECT_EQ(shown.GetSnoopState(), TGScene::kSnoopShown);
}

TEST_F(CharacterObjectParts, ShowHideSnoopAnimationsShowsNothingInASkippedCutsceneButHides) {
    THScene& shown = *control->GetActiveScene();
    RunSkipped({.command = ac::ShowHideSnoopAnimations, .i = 0, .altInt = 0});
    EXPECT_EQ(shown.GetSnoopState(), TGScene::kSnoopOff);
    // Shows the animations by a normal run first; without it the state would be off already and
    // the skipped hide would prove nothing.
    RunOneFrame({.command = ac::ShowHideSnoopAnimations, .i = 0, .altInt = 0});
    RunSkipped({.command = ac::ShowHideSnoopAnimations, .i = 1, .altInt = 0});
    EXPECT_EQ(shown.GetSnoopState(), TGScene::kSnoopOff);
}

TEST_F(CharacterObjectParts, SetLightmapWritesThePathOfTheLinkedOrTheShownScene) {
    const TTesObjRef hall = playertest::MakeObject(Root(), eScenes, "Hall");
    TPart part{.command = ac::SetLightmap, .i = 500, .link = hall};
    const TTesObjRef action = MakeAction("Light", {part, {.command = ac::SetLightmap, .i = 0}});
    TObjectVector parts;
    // The path is written to the part objects that MakeAction created, and this has to happen
    // before the action starts. Both parts get the same path, one for the hall and one for the
    // scene shown.
    action.GetLinks(xn::ActionActionParts, 1, parts);
    for (TTesObjRef& each : parts)
        each.SetStringWx(xn::ActionPartPath, L"maps/dusk.png", kSetQuiet);
    // Both paths are in the data after a single frame, whether Int is 500 or 0. The room keeps its
    // path even though no map could be loaded from it.
    StartAction(action);
    Frame();
    EXPECT_EQ(hall.GetPathWx(xn::SceneLightMap), L"maps/dusk.png");
    EXPECT_EQ(room.GetPathWx(xn::SceneLightMap), L"maps/dusk.png") << "an empty link: the shown scene";
    EXPECT_EQ(control->GetActiveScene()->GetLightMap(), nullptr) << "a map that cannot be loaded shows none";
}

} // namespace
