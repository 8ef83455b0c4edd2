// Running animations kept by a savegame and rebuilt after its load, held
// still while a menu scene shows, and described for the debug console.

#include "game/objects/AnimationPersistence.h"
#include "game/objects/tests/AnimationFixture.h"

#include "data/store/TEventHandlerInterface.h"
#include "platform/tests/LogCapture.h"

#include <vector>

namespace {

// A savegame round trip takes three steps in a fixed order: PrepareAnimationsForSave writes the
// state of the running instances into their active objects, LoadSaved swaps those objects for
// clones, and RestoreAnimationsFrom builds the running list again from the table. The restore can
// bring back only what the first step stored.
class AnimationPersistence : public AnimationTest {
protected:
    // An animation in the list of a new owner of the table.
    TTesObjRef OwnedAnimation(int32_t table, int32_t list, const TTesObjRef& ownerParent = TTesObjRef(),
                              int32_t ownerList = -1) {
        // By default the owner has no parent. The menu test passes a scene and its object list,
        // which makes the animation part of that scene.
        TTesObjRef owner = root.CreateObject(table, ownerParent, ownerList, true);
        TTesObjRef animation = root.CreateObject(eAnimations, owner, list, true);
        TSpriteList sprites{TSprite(wxString(L"a.png")), TSprite(wxString(L"b.png"))};
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        animation.SetInt(xn::AnimationPause, 100, kSetQuiet);
        // A loop count of 0 is endless, so this animation does not end by itself during a test.
        animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
        return animation;
    }
    // What a savegame load does to the table: the saved objects come back
    // as other objects under the same table and id; temporary ones do not.
    void LoadSaved() {
        TObjectVector actives;
        root.GetObjects(eActiveAnimations, actives, true);
        for (const TTesObjRef& active : actives) {
            // The removal comes first, because the clone takes over the id. A failed ASSERT leaves
            // only this helper, not the test that called it.
            ASSERT_TRUE(root.RemoveObject(active));
            // The removed object is still readable through its reference. Marked objects are the
            // temporary ones: they get no clone and are gone after the load.
            if (!active.Get()->IsMarked()) root.CloneObjectWithId(active, false);
        }
    }
    // Frames of 20 ms until the running list is empty; the milliseconds
    // that took, or -1 after limit.
    int32_t MillisecondsUntilEnded(int32_t limit) {
        // The count is tested before time advances, so an empty list gives 0 and a list emptied by
        // the third update gives 60.
        for (int32_t ms = 0; ms <= limit; ms += 20) {
            if (GetRunningAnimationCount() == 0) return ms;
            UpdateAnimations(20);
        }
        return -1;
    }
};

TEST_F(AnimationPersistence, AnAnimationAnActionStartedGoesOnAfterALoadWhereItStood) {
    // Two frames of 100 ms played three times make 600 ms, the number the last check counts back
    // from.
    TCAnimation* started = StartAnimation(MakeAnimation(2, 100, 3), -1, false, -1, 100.0f);
    ASSERT_NE(started, nullptr);
    // With this flag set, the active object is left unmarked for the savegame. The next test
    // starts a button's animation without this call, and that run is not restored.
    started->SetStartedByUser(true);
    int32_t played = 0;
    // Stops 40 ms into the second pass: the first pass takes 200 ms, so played is about 240 and
    // some 360 ms remain. The limit of 1000 keeps the loop finite if that state is never met.
    while ((started->GetLoops() != 2 || started->GetElapsed() != 40) && played < 1000) {
        UpdateAnimations(20);
        played += 20;
    }
    ASSERT_EQ(started->GetLoops(), 2) << "in the second pass";
    const int32_t frame = started->GetFrameIndex();
    PrepareAnimationsForSave();
    const TTesObjRef saved = started->GetActiveObject();
    // The time already spent on the current frame goes into this field; without it the frame would
    // start its full pause again after the load.
    EXPECT_EQ(saved.GetInt(xn::AnimationCalledTime), 40);
    EXPECT_FALSE(saved.Get()->IsMarked());
    LoadSaved();
    const TTesObjRef loaded(root.FindObject(saved.GetRef()));
    // Shows that another object now stands under the id; otherwise the identity checks below would
    // prove nothing.
    ASSERT_NE(loaded.Get(), saved.Get());
    RestoreAnimationsFrom(root);
    ASSERT_EQ(GetRunningAnimationCount(), 1u);
    const TCAnimation& restored = *GetRunningAnimations().front();
    EXPECT_EQ(restored.GetActiveObject().Get(), loaded.Get()) << "the loaded object, kept by the teardown";
    EXPECT_EQ(root.FindObject(saved.GetRef()), loaded.Get());
    EXPECT_EQ(restored.GetFrameIndex(), frame);
    EXPECT_EQ(restored.GetElapsed(), 40);
    const int32_t left = MillisecondsUntilEnded(2000);
    EXPECT_NEAR(left, 600 - played, 20) << "ends after the third pass";
}

TEST_F(AnimationPersistence, OwnersAnimationsStayOutOfTheSavegameAndPreloadedOnesComeBackPreloaded) {
    const TTesObjRef button = OwnedAnimation(eButtons, xn::ButtonAnimations);
    ASSERT_NE(StartAnimation(button, -1, false, -1, 100.0f), nullptr);
    const TTesObjRef waiting = MakeAnimation(2, 100, 1, 0, "waiting");
    // A preloaded instance is in the running list but does not play, and the restore has to bring
    // back exactly that state.
    PreloadAnimation(waiting);
    PrepareAnimationsForSave();
    LoadSaved();
    RestoreAnimationsFrom(root);
    ASSERT_EQ(GetRunningAnimationCount(), 1u) << "the button starts its animation again itself";
    const TCAnimation& restored = *GetRunningAnimations().front();
    EXPECT_TRUE(restored.GetAnimationRef() == waiting);
    EXPECT_TRUE(restored.IsPreloaded());
    EXPECT_TRUE(restored.IsInactive());
}

TEST_F(AnimationPersistence, AnActiveObjectWithoutItsAnimationIsSkippedAndKept) {
    TraceFlags() = kTraceAnimation;
    LogCapture log;
    TTesObjRef orphan = root.CreateActiveObject(eActiveAnimations, TTesObjRef());
    orphan.SetName(TUtf8String::FromCStr("lost"));
    RestoreAnimationsFrom(root);
    EXPECT_EQ(GetRunningAnimationCount(), 0u);
    EXPECT_NE(log.Text().find("Failed to load animation: \"lost\""), std::string::npos) << log.Text();
    EXPECT_NE(root.FindObject(orphan.GetRef()), nullptr);
}

TEST_F(AnimationPersistence, AMenuScenesAnimationsPlayOnWhileACharactersWalkStandsStillUntilTheMenuIsLeft) {
    TTesObjRef menu = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    menu.SetBool(xn::SceneIsMenu, true, kSetQuiet);
    const TTesObjRef menuAnimation = OwnedAnimation(eObjects, xn::ObjectAnimations, menu, xn::SceneObjects);
    TTesObjRef character = root.CreateObject(eCharacters, TTesObjRef(), -1, true);
    TObjectVector outfits;
    // The new character already has an outfit, which is needed as the owner of the walk animation.
    character.GetLinks(xn::CharacterOutfits, 0, outfits);
    ASSERT_FALSE(outfits.empty());
    TTesObjRef walk = root.CreateObject(eAnimations, outfits.front(), xn::OutfitWalkAnimations, true);
    // Filled by hand, because OwnedAnimation would create an owner of its own instead of using
    // this character's outfit.
    walk.SetSprites(xn::AnimationSprites,
                    TSpriteList{TSprite(wxString(L"a.png")), TSprite(wxString(L"b.png"))}, kSetQuiet);
    walk.SetInt(xn::AnimationPause, 100, kSetQuiet);
    walk.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
    TCAnimation* menuRun = StartAnimation(menuAnimation, -1, false, -1, 100.0f);
    TCAnimation* walkRun = StartAnimation(walk, -1, false, -1, 100.0f);
    ASSERT_TRUE(menuRun && walkRun);
    UpdateAnimations(60);
    const int32_t walkFrame = walkRun->GetFrameIndex(), walkElapsed = walkRun->GetElapsed();
    const int32_t menuFrame = menuRun->GetFrameIndex();
    SuspendAnimationsForMenu();
    // Both runs had used 60 of their 100 ms. The menu's run now reaches 120 and changes its frame,
    // while the walk keeps its 60.
    UpdateAnimations(60);
    EXPECT_NE(menuRun->GetFrameIndex(), menuFrame) << "the menu's own animation plays on";
    EXPECT_EQ(walkRun->GetFrameIndex(), walkFrame);
    EXPECT_EQ(walkRun->GetElapsed(), walkElapsed) << "the walk stands still";
    ResumeAnimationsAfterMenu();
    // The kept 60 ms and these 60 exceed the pause of 100. Had the suspension cleared the elapsed
    // time, the frame would not change here.
    UpdateAnimations(60);
    EXPECT_NE(walkRun->GetFrameIndex(), walkFrame) << "and goes on from the same frame";
}

TEST_F(AnimationPersistence, LookupsFindByNameAndTheConsoleDescribesTheRunningList) {
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    TTesObjRef tree = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    tree.SetName(TUtf8String::FromCStr("Tree"));
    TTesObjRef sway = OwnedAnimation(eObjects, xn::ObjectAnimations);
    TTesObjRef treeSway = root.CreateObject(eAnimations, tree, xn::ObjectAnimations, true);
    treeSway.SetName(TUtf8String::FromCStr("sway"));
    EXPECT_TRUE(FindSceneObjectAnimation(scene, L"sway") == treeSway);
    EXPECT_TRUE(FindObjectAnimation(scene, L"Tree", L"sway") == treeSway);
    EXPECT_TRUE(FindObjectAnimation(scene, L"tree", L"sway").IsEmpty()) << "names are case-sensitive";
    EXPECT_TRUE(FindCharacterAnimation(TTesObjRef(), L"sway").IsEmpty());
    std::vector<wxString> lines;
    ListRunningAnimations(lines, false);
    EXPECT_EQ(lines, std::vector<wxString>{L"No Animations Running"});
    sway.SetName(TUtf8String::FromCStr("flutter"));
    TCAnimation* running = StartAnimation(sway, -1, false, -1, 100.0f);
    ASSERT_NE(running, nullptr);
    // The id is that of the animation data, while the result is the active object of its run.
    EXPECT_TRUE(FindActiveAnimationByDataId(sway.GetRef().objectId) == running->GetActiveObject());
    EXPECT_TRUE(FindActiveAnimationByName(L"flutter") == running->GetActiveObject());
    lines.clear();
    DescribeAnimation(0, lines);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], L"Sprite-index: 1/2, endless loop");
    EXPECT_EQ(lines[2], L"active: true, stopped: false, preloaded: false");
    EXPECT_EQ(lines[3], L"Animation size in graphics memory: 0 bytes");
    EXPECT_EQ(lines[4], L"Animation type: object animation");
    lines.clear();
    // Only one animation runs, so index 5 is past the end of the list and yields a message instead
    // of a description.
    ShowAnimationInfo(5, wxPoint(), 0, lines, false, 1.0f);
    EXPECT_EQ(lines, std::vector<wxString>{L"Invalid Animation"});
}

// Restoring writes back only what differs, with the notification of a
// change, so that listeners of the loaded object hear each field once.
TEST_F(AnimationPersistence, ARestoreNotifiesOnlyTheFieldsItChanges) {
    // Fields are recorded in order and with repeats, so one comparison shows both which fields
    // were written and how often.
    struct Counter : TEventHandlerInterface {
        std::vector<int32_t> fields;
        void HandleEvent(int32_t fieldId, TTessarlineObject*) override { fields.push_back(fieldId); }
    } counter;
    TCAnimation* started = StartAnimation(MakeAnimation(2, 100, 0), -1, false, -1, 100.0f);
    ASSERT_NE(started, nullptr);
    started->SetStartedByUser(true);
    PrepareAnimationsForSave();
    LoadSaved();
    TTesObjRef loaded(root.FindObject(started->GetActiveObject().GetRef()));
    // Makes one field differ from the saved state. The write is quiet and comes before the
    // listener is added, so only the restore is heard.
    loaded.SetInt(xn::AnimationCurrentSpriteIndex, -1, kSetQuiet);
    loaded.AddListener(&counter, false);
    RestoreAnimationsFrom(root);
    EXPECT_EQ(counter.fields, std::vector<int32_t>{xn::AnimationCurrentSpriteIndex}) << "-1 became 0, once";
    // The counter is local to this test, so the loaded object must not keep a pointer to it.
    loaded.RemoveListener(&counter);
}

} // namespace
