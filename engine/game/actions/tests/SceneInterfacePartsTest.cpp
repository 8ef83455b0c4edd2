// The scene and interface parts in a loaded game: changing and showing
// scenes (queued and waited for, or at once in a skipped cutscene),
// scrolling to an object or a point, the cursor, commands and their looks,
// fading the running interfaces and the current character, brightness.

#include "game/actions/tests/ActionTestFixture.h"

#include "game/control/TCursorControl.h"
#include "game/control/TSceneControl.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"

namespace {

using actiontest::ActionTest;
using actiontest::FieldWrites;
using actiontest::TPart;

// A game on its first scene "Room" with the hero, a second scene "Hall"
// with a door, and the hero's command bar (class "Verbs") of two commands.
class SceneInterfaceParts : public ActionTest {
protected:
    // The objects are built in the data that SaveAndLoad stores and loads again, so tests fetch
    // them afterwards by name or through the helpers instead of keeping the references used here.
    void SetUp() override {
        ActionTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("parts.keb", [](TTessarlineGame& root) {
            TTesObjRef game = root.GetGameObject();
            TTesObjRef hall = playertest::MakeObject(root, eScenes, "Hall");
            TTesObjRef door = root.CreateObject(eObjects, hall, xn::SceneObjects, true);
            door.SetName(TUtf8String::FromCStr("Door"));
            door.SetPoint(xn::ObjectPosition, wxPoint(40, 50), kSetQuiet);
            TTesObjRef verbs = playertest::MakeObject(root, eInterfaceClasses, "Verbs");
            TTesObjRef bar = playertest::MakeObject(root, eInterfaces, "Bar");
            bar.SetLink(xn::InterfaceInterfaceClass, verbs, false);
            bar.SetBool(xn::InterfaceVisible, true, kSetQuiet);
            for (const char* name : {"Look", "Take"}) {
                TTesObjRef button = root.CreateObject(eButtons, bar, xn::InterfaceButtons, true);
                button.SetName(TUtf8String::FromCStr(name));
                button.SetInt(xn::ButtonType, 3, kSetQuiet);
            }
            // The bar is linked twice, from the game and from the first character, so it is listed
            // as an interface of both.
            game.SetLinks(xn::GameInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
            game.GetLink(xn::GameFirstCharacter)
                .SetLinks(xn::CharacterInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
        }));
        // Brings the running interfaces up to date with the loaded data. Bar() and Button() index
        // into that list without a check, so this has to come before their first use.
        control->UpdateInterfaces(false, nullptr);
    }

    // One frame is enough for parts that do not wait. The action's name "Parts" is also expected
    // in log messages further down, so renaming it here breaks those checks.
    void Run(const std::vector<TPart>& parts) {
        StartAction(MakeAction("Parts", parts));
        Frame();
    }
    // Runs the parts as a skipped cutscene runs them.
    void RunSkipped(const std::vector<TPart>& parts, TActionSkipRecord& record) {
        TGAction* run = StartAction(MakeAction("Cut", parts));
        ASSERT_NE(run, nullptr);
        // Executes the run directly, with the skip flag set and a record to fill, instead of going
        // through a frame. The parts are therefore done when this call returns, and the finished
        // run is cleaned up by hand.
        run->Execute(0, true, &record);
        DeleteFinishedActions();
    }
    TTesObjRef Hero() { return control->GetCurrentCharacter()->GetDataObject(); }
    // Looks up the active scene on each call, so the result differs before and after a scene
    // change.
    TTesObjRef Room() { return control->GetActiveScene()->GetDataObject(); }
    THInterface& Bar() { return *control->GetInterfaces()[0]; }
    TButton& Button(size_t i) { return *Bar().GetButtons()[i]; }
    TSceneControl& Scenes() { return control->GetSceneControl(); }
    // Ends a running scene change as the frames would.
    void FinishTheChange() {
        // Each step moves the test clock by 50, so a fade delay of 200 passes within a few steps.
        // The limit of 100 steps, 5000 on the clock, keeps a change that never ends from hanging
        // the test.
        for (int frame = 0; frame < 100 && Scenes().IsChangeInProgress(); ++frame) {
            controltest::TestClock::now += 50;
            Scenes().UpdateTransition();
        }
    }
};

TEST_F(SceneInterfaceParts, ChangeSceneInASkippedCutscenePlacesTheCharacterAtOnceAndQueuesNothing) {
    // The chair stands in the room that is already active, so the character's new point (70, 80)
    // and direction 2 can be checked without any scene change.
    TTesObjRef chair = Root().CreateObject(eObjects, Room(), xn::SceneObjects, true);
    chair.SetPoint(xn::ObjectPosition, wxPoint(70, 80), kSetQuiet);
    TActionSkipRecord record;
    RunSkipped({TPart{.command = ac::ChangeScene, .altInt = 2, .link = chair}, actiontest::Mark("a")},
               record);
    EXPECT_FALSE(Scenes().IsChangeInProgress());
    EXPECT_TRUE(Scenes().GetQueue().empty());
    EXPECT_EQ(Hero().GetPoint(xn::CharacterPosition), wxPoint(70, 80))
        << "no character named: the current one";
    EXPECT_EQ(Hero().GetInt(xn::CharacterDirection), 2);
    EXPECT_EQ(record.Scene, Room()) << "the target's scene for the skip's end";
    EXPECT_EQ(Marks(), "a");
}

// The active scene stays the first one. The wanted scene is only handed over in the record, and
// the mark shows that the part did not wait.
TEST_F(SceneInterfaceParts, ShowSceneInASkippedCutsceneOnlyKeepsTheSceneForTheSkipsEnd) {
    const TTesObjRef hall = Find(eScenes, "Hall");
    TActionSkipRecord record;
    RunSkipped({TPart{.command = ac::ShowScene, .i = 1, .link = hall}, actiontest::Mark("a")}, record);
    EXPECT_FALSE(Scenes().IsChangeInProgress());
    EXPECT_EQ(record.Scene, hall);
    EXPECT_EQ(Room(), Game().GetLink(xn::GameFirstScene));
    EXPECT_EQ(Marks(), "a");
}

TEST_F(SceneInterfaceParts, SceneChangesWaitUntilTheChangeTheyQueuedHasEnded) {
    // A fade with a delay makes the change last longer than one frame. Without it the waiting
    // state checked below might never be seen.
    Game().SetInt(xn::GameFadeEffect, 1, kSetQuiet);
    Game().SetInt(xn::GameFadeDelay, 200, kSetQuiet);
    const TTesObjRef hall = Find(eScenes, "Hall");
    const TTesObjRef door = Find(eObjects, "Door");
    struct Case {
        const char* what;
        TPart part;
        TTesObjRef scene;
    };
    // Room() is evaluated while this list is built, before the first case runs, so it means the
    // first scene. The first case goes to the hall and the second one leads back from there.
    for (const Case& c :
         {Case{"ChangeScene", TPart{.command = ac::ChangeScene, .i = 1, .altInt = -1, .link = door}, hall},
          Case{"ShowScene", TPart{.command = ac::ShowScene, .i = 1, .link = Room()}, Room()}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        TGAction* run = StartAction(MakeAction("Go", {c.part, actiontest::Mark("a")}));
        Frame();
        ASSERT_TRUE(Scenes().IsChangeInProgress());
        EXPECT_EQ(Marks(), "") << "waits for the change";
        // The run may be read here because its part is still waiting. Once the action has
        // finished, the pointer should not be used.
        EXPECT_TRUE(run->KeepRunningInMenu);
        // A second frame with the change still running shows that the part keeps waiting and does
        // not just skip one frame.
        Frame();
        EXPECT_EQ(Marks(), "");
        // Ending the change does not move the action on by itself. The part notices it in the next
        // frame, and only then is the mark set.
        FinishTheChange();
        Frame();
        EXPECT_EQ(Marks(), "a");
        EXPECT_EQ(control->GetActiveScene()->GetDataObject(), c.scene);
    }
    // Checked after both cases: showing the first scene again has left the hero at the point where
    // the door put him.
    EXPECT_EQ(Hero().GetPoint(xn::CharacterPosition), wxPoint(40, 50)) << "at the door";
}

TEST_F(SceneInterfaceParts, ScrollPartsWriteTheTargetEvenWhenItIsUnchanged) {
    TTesObjRef door = Find(eObjects, "Door");
    door.SetPoint(xn::ObjectPosition, wxPoint(500, 300), kSetQuiet);
    // The view size is read from the scene's component, since the centred target depends on it.
    // The check for a positive width makes sure that the offset is a real one.
    const RSceneScroll* view =
        TEntityRegistry::Get().Find<RSceneScroll>(control->GetActiveScene()->GetEntity());
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->viewWidth, 0);
    struct Case {
        const char* what;
        TPart part;
        wxPoint target;
    };
    // To centre an object, half the view is taken off its position. With a view 640 wide, for
    // instance, x would be 500 - 320 = 180. The second case passes its point through unchanged.
    for (const Case& c :
         {Case{"to an object, centred", TPart{.command = ac::ScrollScene, .link = door},
               wxPoint(500 - view->viewWidth / 2, 300 - view->viewHeight / 2)},
          Case{"to a point", TPart{.command = ac::ScrollSceneXy, .i = 12, .altInt = 34}, wxPoint(12, 34)}}) {
        SCOPED_TRACE(c.what);
        FieldWrites writes(Game(), xn::GameScrollToPoint);
        // The same part runs twice, so the second write carries the value already stored. A count
        // of 2 shows that it is still announced to listeners, which a plain comparison of the
        // point could not tell.
        Run({c.part, c.part});
        EXPECT_EQ(Game().GetPoint(xn::GameScrollToPoint), c.target);
        EXPECT_EQ(writes.count, 2);
    }
}

TEST_F(SceneInterfaceParts, SetCursorShowsTheGivenCursorOrTheActiveCommand) {
    TCursorControl& cursor = *control->GetCursorControl();
    const TTesObjRef hand = playertest::MakeObject(Root(), eCursors, "Hand");
    const TTesObjRef eye = playertest::MakeObject(Root(), eCursors, "Eye");
    const TTesObjRef look = Button(0).GetDataObject();
    cursor.AddCursor(hand);
    cursor.AddCursor(eye);
    // Ties the eye cursor to the "Look" command, which is how the part finds a cursor when it has
    // no link of its own.
    cursor.AddCursorButton(eye, look);
    cursor.SetCursor(hand);
    // The active command is cleared first, so that the part has nothing to fall back on and the
    // hand must stay.
    Game().SetLink(xn::GameActiveCommand, TTesObjRef(), false);
    Run({TPart{.command = ac::SetCursor}});
    EXPECT_EQ(cursor.GetCurrentCursor(), hand) << "empty link, no menu, no command: nothing changes";
    Game().SetLink(xn::GameActiveCommand, look, false);
    Run({TPart{.command = ac::SetCursor}});
    EXPECT_EQ(cursor.GetCurrentCursor(), eye) << "the active command's cursor";
    // The command is still active here, so getting the hand shows that a given link goes before
    // the command's cursor.
    Run({TPart{.command = ac::SetCursor, .link = hand}});
    EXPECT_EQ(cursor.GetCurrentCursor(), hand);
}

TEST_F(SceneInterfaceParts, SetActiveSpriteLeavesTheActiveCommandItsLook) {
    ASSERT_EQ(Bar().GetButtons().size(), 2u);
    ASSERT_EQ(Bar().GetActiveCommandButton(), &Button(0)) << "the first command starts active";
    // Int 0 asks for the normal look, but this button is the active command and keeps its active
    // look. The second button is not active, so it follows both 1 and 0.
    Run({TPart{.command = ac::SetActiveSprite, .i = 0, .link = Button(0).GetDataObject()}});
    EXPECT_TRUE(Button(0).ShowsActiveLook());
    Run({TPart{.command = ac::SetActiveSprite, .i = 1, .link = Button(1).GetDataObject()}});
    EXPECT_TRUE(Button(1).ShowsActiveLook());
    Run({TPart{.command = ac::SetActiveSprite, .i = 0, .link = Button(1).GetDataObject()}});
    EXPECT_FALSE(Button(1).ShowsActiveLook());
}

// The steps build on each other. Mode 0 makes the linked command active and mode 1 takes the bar's
// standard command, both "Take". Mode 2 moves on from "Take", the last of two, and so wraps round
// to "Look". Mode 7 is given "Take" as well, so an unchanged "Look" shows that it was ignored.
TEST_F(SceneInterfaceParts, SetCommandByMode) {
    const TTesObjRef look = Button(0).GetDataObject(), take = Button(1).GetDataObject();
    TTesObjRef bar = Bar().GetDataObject();
    Run({TPart{.command = ac::SetCommand, .i = 0, .link = take}});
    EXPECT_EQ(Game().GetLink(xn::GameActiveCommand), take);
    bar.SetLink(xn::InterfaceStandardCommand, take, false);
    Run({TPart{.command = ac::SetCommand, .i = 1}});
    EXPECT_EQ(bar.GetLink(xn::InterfaceActiveCommand), take) << "the standard command";
    Run({TPart{.command = ac::SetCommand, .i = 2}});
    EXPECT_EQ(bar.GetLink(xn::InterfaceActiveCommand), look) << "the next command, wrapping";
    EXPECT_EQ(Bar().GetActiveCommandButton(), &Button(0));
    Run({TPart{.command = ac::SetCommand, .i = 7, .link = take}});
    EXPECT_EQ(bar.GetLink(xn::InterfaceActiveCommand), look) << "other modes do nothing";
}

TEST_F(SceneInterfaceParts, FadeInterfaceFadesTheRunningInterfacesOfTheClassAndLogsNone) {
    const TTesObjRef verbs = Find(eInterfaceClasses, "Verbs");
    TTesObjRef bar = Bar().GetDataObject();
    // Counts announced writes of the fade time. It stays at 0 although the value becomes 400, so
    // the part writes this field without notification.
    FieldWrites quietly(bar, xn::InterfaceTimeToDestVisibility);
    Run({TPart{.command = ac::FadeInterface, .i = 30, .altInt = 400, .link = verbs}});
    EXPECT_EQ(bar.GetInt(xn::InterfaceDestVisibility), 30);
    EXPECT_EQ(bar.GetInt(xn::InterfaceTimeToDestVisibility), 400);
    EXPECT_EQ(quietly.count, 0);
    // No interface uses this class, so the part finds nothing to fade. The bar keeps its 30 even
    // though this part asks for 0, and the miss is logged with the class and action names.
    const TTesObjRef other = playertest::MakeObject(Root(), eInterfaceClasses, "Bag");
    Run({TPart{.command = ac::FadeInterface, .i = 0, .altInt = 0, .link = other}});
    EXPECT_EQ(bar.GetInt(xn::InterfaceDestVisibility), 30);
    EXPECT_TRUE(
        Logged("Could not find interface with class 'Bag' for action part FADE_INTERFACE in action 'Parts'"));
    // Without a link there is no class to name, and the log then shows 'Empty' in its place.
    Run({TPart{.command = ac::ShowHideInterface, .i = 1}});
    EXPECT_TRUE(
        Logged("Could not find interface with class 'Empty' for action part SHOW_HIDE_INTERFACE in action "
               "'Parts'"));
    EXPECT_TRUE(Logged("Current character is 'Hero'"));
}

TEST_F(SceneInterfaceParts, TheCurrentCharacterAndTheActiveSceneStandInForEmptyLinks) {
    // The part below gives 10 directly and 50 through this value. Since the two differ, the result
    // shows which one was used.
    const TTesObjRef value = MakeValue("Half", 50);
    Run({TPart{.command = ac::FadeCharacter, .i = 10, .altInt = 250, .altLink = value},
         TPart{.command = ac::SetScrollcharacter, .i = 1}, TPart{.command = ac::SetBrightness, .i = 70}});
    EXPECT_EQ(Hero().GetInt(xn::CharacterDestVisibility), 50) << "the linked value wins";
    EXPECT_EQ(Hero().GetInt(xn::CharacterTimeToDestVisibility), 250);
    EXPECT_EQ(Game().GetLink(xn::GameScrollCharacter), Hero());
    EXPECT_FALSE(Game().GetBool(xn::GameScrollCenterCharacter)) << "centred only for Int 0";
    EXPECT_EQ(Room().GetInt(xn::SceneBrightness), 70);
}

} // namespace
