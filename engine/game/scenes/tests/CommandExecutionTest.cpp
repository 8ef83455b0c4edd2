// The cursor's command executed on a clicked object: which of its actions
// fits which click, when the character walks first, the item in hand used on
// objects and the item's own actions, comments, menus, and the reset of the
// active command afterwards.

#include "game/scenes/CommandExecution.h"
#include "game/actions/ActionCommand.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/objects/RunningAnimations.h"
#include "game/scenes/TObjectUnderCursor.h"

namespace {

// Adds a command bar with three verbs to the interaction fixture: look is active at the start, and
// walk is the standard command that the bar returns to on a reset. The helpers click an object and
// read back which action runs, whether the hero walks and what he says.
class CommandExecution : public interactiontest::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        bar = Make(eInterfaces, "Bar");
        walk = Command("Walk");
        look = Command("Look");
        use = Command("Use");
        bar.SetLink(xn::InterfaceStandardCommand, walk, false);
        Activate(look);
        // The hero's one remark, for any command: what it says names it.
        TTesObjRef remarks = Make(eCommentSets, "Remarks");
        TTesObjRef entry = Root().CreateObject(eCommentSetEntries, remarks, xn::CommentSetEntries, true);
        entry.SetLink(xn::CommentSetEntryText, Wording("A remark."), false);
        hero.SetLink(xn::CharacterCurrentCommentSet, remarks, true);
    }
    // What the hero says, empty when nobody speaks.
    std::string Spoken() const {
        THText* text = control->GetSpeechText();
        // The remark is told by the name of its text object, so no lookup of the words in a
        // language takes part.
        return text != nullptr ? text->GetTextObject().GetName().c_str() : "";
    }
    TTesObjRef Command(const char* name) {
        TTesObjRef button = Root().CreateObject(eButtons, bar, xn::InterfaceButtons, true);
        button.SetName(TUtf8String::FromCStr(name));
        // Not 0, so the button is a command button; the group test overwrites it with 5.
        button.SetInt(xn::ButtonType, 3, kSetQuiet);
        return button;
    }
    // The active command is held by both the game object and the bar, and both are set so that
    // they agree. The reset test reads the bar's link.
    void Activate(const TTesObjRef& command) {
        Game().SetLink(xn::GameActiveCommand, command, false);
        bar.SetLink(xn::InterfaceActiveCommand, command, false);
    }
    // The fixture is the other object an action asks for, such as the key for a door; left empty,
    // the action names none.
    TTesObjRef Action(const TTesObjRef& object, int32_t type, const TTesObjRef& command = TTesObjRef(),
                      const TTesObjRef& fixture = TTesObjRef()) {
        return AddAction(object, xn::ObjectActions, type, command, fixture);
    }
    // The tests pass 1 for a left click, 2 for a right click and 3 for a double click.
    void Click(const TTesObjRef& object, int32_t kind) {
        PointAt(object);
        ExecuteCommandOnCurrentObject(kind);
    }
    // Sets the link alone and leaves GameUsedItemPicked as it is, so the item is in hand without
    // being the cursor.
    void Hold(const TTesObjRef& item) { Game().SetLink(xn::GameUsedItem, item, false); }
    // Reads the destination in the hero's data, which tells that a walk was ordered and not that
    // he has arrived.
    bool WalksTo(const TTesObjRef& object) const {
        return hero.GetLink(xn::CharacterDestinationObject) == object;
    }

    TTesObjRef bar, walk, look, use;
};

TEST_F(CommandExecution, AnImmediateRightClickStartsEvenFarAway) {
    TTesObjRef statue = AddObject("Statue", wxPoint(300, 200));
    // Type 16 is one of the immediate types, so the distance to the statue does not matter and no
    // walk is ordered.
    TTesObjRef now = Action(statue, 16);
    Show();
    Game().SetInt(xn::GameRightClickBehaviour, 1, kSetQuiet);
    Click(statue, 2);
    EXPECT_TRUE(Running(now));
    EXPECT_FALSE(WalksTo(statue));
}

TEST_F(CommandExecution, ARightClickOfTypeZeroWalksFirstOnlyWhenTheBehaviourSends) {
    TTesObjRef statue = AddObject("Statue", wxPoint(300, 200));
    // Type 0 is not immediate: the action needs the hero at the statue, and the behaviour decides
    // whether the click sends him there.
    TTesObjRef there = Action(statue, 0);
    Show();
    Game().SetInt(xn::GameRightClickBehaviour, 0, kSetQuiet);
    Click(statue, 2);
    EXPECT_FALSE(Running(there));
    EXPECT_FALSE(WalksTo(statue)) << "behaviour 0 does not send the character";
    Game().SetInt(xn::GameRightClickBehaviour, 2, kSetQuiet);
    Click(statue, 2);
    EXPECT_FALSE(Running(there)) << "not before the character arrives";
    EXPECT_TRUE(WalksTo(statue));
    // The kind of click and the command are stored in the game object for the length of the walk,
    // because the arrival has no click of its own to take them from.
    EXPECT_EQ(Game().GetInt(xn::GameDestinationEvent), 2);
    EXPECT_TRUE(Game().GetLink(xn::GameDestinationCommand) == look);
    // The arrival is played by hand: the hero is placed at the statue and the stored command is
    // run for its entity.
    StandAt(statue);
    ExecuteDestinationCommand(EntityOf(statue));
    EXPECT_TRUE(Running(there)) << "the arrival runs the stored command";
}

TEST_F(CommandExecution, LookMatchesACommandActionWithoutAFixtureOnly) {
    TTesObjRef key = AddObject("Key");
    TTesObjRef box = AddObject("Box");
    // The action with the key is added before the plain one, so a search that ignored the fixture
    // would take the wrong one first.
    TTesObjRef withKey = Action(box, 6, look, key);
    TTesObjRef plain = Action(box, 6, look);
    TTesObjRef lamp = AddObject("Lamp");
    TTesObjRef onlyWithKey = Action(lamp, 6, look, key);
    Show();
    StandAt(box);
    Click(box, 1);
    EXPECT_TRUE(Running(plain));
    EXPECT_FALSE(Running(withKey));
    // The lamp's only action has the right type and command but asks for the key. No item is in
    // hand, so nothing of it may run.
    StandAt(lamp);
    Click(lamp, 1);
    EXPECT_FALSE(Running(onlyWithKey));
}

TEST_F(CommandExecution, ACommandGroupMatchesItsMembers) {
    TTesObjRef group = Command("Any verb");
    group.SetInt(xn::ButtonType, 5, kSetQuiet);
    // An action that names the group fits when the active command is one of its members. Here use
    // is active, the second member, so a check of the first alone would fail.
    group.SetLinks(xn::ButtonGroup, TObjectVector{look, use}, false);
    TTesObjRef box = AddObject("Box");
    TTesObjRef grouped = Action(box, 6, group);
    Show();
    StandAt(box);
    Activate(use);
    Click(box, 1);
    EXPECT_TRUE(Running(grouped));
}

TEST_F(CommandExecution, AnItemUsedOnAnObjectFindsEitherObjectsAction) {
    TTesObjRef key = AddObject("Key");
    TTesObjRef door = AddObject("Door");
    TTesObjRef chest = AddObject("Chest");
    // Two actions fit the key on the door: the door's own of type 21 and the key's of type 23.
    // Both are present so that the order of the search shows.
    TTesObjRef doorWithKey = Action(door, 21, use, key);
    TTesObjRef keyOnChest = Action(key, 23, use, chest);
    TTesObjRef keyOnDoor = Action(key, 23, use, door);
    Show();
    Activate(use);
    Hold(key);
    StandAt(door);
    Click(door, 1);
    EXPECT_TRUE(Running(doorWithKey)) << "the object's own action comes first";
    EXPECT_FALSE(Running(keyOnDoor));
    EXPECT_TRUE(Game().GetLink(xn::GameUsedItem).IsEmpty()) << "an item not held as the cursor is used up";
    // The first click has emptied GameUsedItem, so the key must be taken in hand again.
    Hold(key);
    // The chest has no action of its own, so the search goes on to the key's actions and takes the
    // one whose fixture is the chest, not the door.
    StandAt(chest);
    Click(chest, 1);
    EXPECT_TRUE(Running(keyOnChest)) << "without one, the item's action for the object";
}

TEST_F(CommandExecution, TheItemsBothActionIsFoundToo) {
    TTesObjRef key = AddObject("Key");
    TTesObjRef chest = AddObject("Chest");
    // Type 21 now sits on the item, with the clicked object as its fixture; in the test before, it
    // sat on the clicked object.
    TTesObjRef both = Action(key, 21, use, chest);
    Show();
    Activate(use);
    Hold(key);
    StandAt(chest);
    Click(chest, 1);
    EXPECT_TRUE(Running(both));
}

TEST_F(CommandExecution, ADoubleClickWithoutItsOwnActionIsAClick) {
    TTesObjRef bell = AddObject("Bell");
    // Type 7 is what a left click runs at once. The bell has no action for a double click, so kind
    // 3 falls back to this one, and as the type is immediate the hero need not stand at the bell.
    TTesObjRef ring = Action(bell, 7);
    Show();
    Click(bell, 3);
    EXPECT_TRUE(Running(ring));
}

TEST_F(CommandExecution, InAMenuALeftClickAsksOnlyForItsImmediateAction) {
    scene.SetBool(xn::SceneIsMenu, true, kSetQuiet);
    TTesObjRef slot = AddObject("Slot");
    TTesObjRef command = Action(slot, 6, look);
    Show();
    Game().SetInt(xn::GameLeftClickBehaviour, 1, kSetQuiet);
    // Standing at the slot rules out distance as the reason why the look action does not run.
    StandAt(slot);
    Click(slot, 1);
    EXPECT_FALSE(Running(command));
    EXPECT_EQ(Spoken(), "") << "no comment in a menu";
    EXPECT_FALSE(WalksTo(slot));
    // Added after the scene is shown and still expected to run, so the actions are looked up at
    // the time of the click.
    TTesObjRef immediate = Action(slot, 7);
    Click(slot, 1);
    EXPECT_TRUE(Running(immediate));
}

TEST_F(CommandExecution, NothingFittingGivesTheCharactersComment) {
    TTesObjRef wall = AddObject("Wall");
    Show();
    // Placed at the wall so that no walk comes between the click and the remark.
    StandAt(wall);
    Click(wall, 1);
    EXPECT_EQ(Spoken(), "A remark.");
}

TEST_F(CommandExecution, TheCommandBehaviourDecidesWhenTheCommandGoesBack) {
    struct Case {
        int32_t behaviour;
        bool started; // else a comment
        bool reset;
    };
    TTesObjRef box = AddObject("Box");
    TTesObjRef opened = Action(box, 6, use);
    TTesObjRef wall = AddObject("Wall");
    Show();
    Game().SetInt(xn::GameLeftClickBehaviour, 1, kSetQuiet);
    // Behaviour 0 puts the standard command back after either outcome, 1 after neither, and 2 only
    // after a started action. So {2, false, false} clicks the wall, gets a remark and keeps use,
    // while {2, true, true} opens the box and goes back to walk.
    for (const Case& c : {Case{1, true, false}, Case{1, false, false}, Case{2, true, true},
                          Case{2, false, false}, Case{0, true, true}, Case{0, false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "behaviour " << c.behaviour << (c.started ? ", started" : ", comment"));
        // The box is shared by the cases: an action still running from an earlier one would make
        // Running(opened) true in a case that expects a remark.
        DeleteAllActions();
        DeleteFinishedActions();
        Game().SetInt(xn::GameCommandBehaviour, c.behaviour, kSetQuiet);
        // Needed in each round, since a case with a reset leaves walk as the bar's command.
        Activate(use);
        const TTesObjRef target = c.started ? box : wall;
        StandAt(target);
        Click(target, 1);
        EXPECT_EQ(Running(opened), c.started);
        EXPECT_TRUE(bar.GetLink(xn::InterfaceActiveCommand) == (c.reset ? walk : use));
    }
}

TEST_F(CommandExecution, AClickedItemWithADraggableCommandBecomesTheCursor) {
    TTesObjRef coin = AddObject("Coin");
    coin.SetBool(xn::ObjectIsItem, true, kSetQuiet);
    Show();
    // Three flags meet here: the object is an item, the game allows dragging, and the active
    // command, look, is draggable.
    Game().SetBool(xn::GameDraggableItems, true, kSetQuiet);
    look.SetBool(xn::ButtonDraggable, true, kSetQuiet);
    Click(coin, 1);
    EXPECT_TRUE(Game().GetLink(xn::GameUsedItem) == coin);
    // The flag sets this item apart from one given by Hold, which a click on an object uses up.
    EXPECT_TRUE(Game().GetBool(xn::GameUsedItemPicked));
}

TEST_F(CommandExecution, AWalkToAnObjectIsNeededOnlyAwayFromIt) {
    TTesObjRef chair = AddObject("Chair", wxPoint(50, 60));
    TTesObjRef sit = Action(chair, 6, look);
    Show();
    Game().SetInt(xn::GameLeftClickBehaviour, 1, kSetQuiet);
    Click(chair, 1);
    EXPECT_FALSE(Running(sit));
    EXPECT_TRUE(WalksTo(chair));
    // The same test that decides about the walk: false while the hero is away from the chair, true
    // once he has been placed at it.
    EXPECT_TRUE(IsCharacterAtObject(EntityOf(chair), control->GetCurrentCharacter()) == false);
    StandAt(chair);
    EXPECT_TRUE(IsCharacterAtObject(EntityOf(chair), control->GetCurrentCharacter()));
}

TEST_F(CommandExecution, MovingFromOneObjectToAnotherLeavesBeforeEntering) {
    TTesObjRef a = AddObject("A");
    // In this test type 2 is the leave action and type 1 the enter action. B has no leave action,
    // so going from A to B starts exactly two.
    TTesObjRef leaveA = Action(a, 2);
    TTesObjRef enterA = Action(a, 1);
    TTesObjRef b = AddObject("B");
    TTesObjRef enterB = Action(b, 1);
    Show();
    TObjectUnderCursor& state = control->GetObjectUnderCursor();
    SetObjectUnderCursor(state, EntityOf(a));
    EXPECT_TRUE(Running(enterA));
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentObject) == a);
    // Clears the enter action of A, so that the list shows only what the following calls start.
    DeleteAllActions();
    DeleteFinishedActions();
    SetObjectUnderCursor(state, EntityOf(a));
    EXPECT_TRUE(GetRunningActions().empty()) << "moving within A runs nothing";
    SetObjectUnderCursor(state, EntityOf(b));
    // An assert, because the next lines index two entries. New actions are added at the end, so
    // leaving A at 0 and entering B at 1 shows the order.
    ASSERT_EQ(GetRunningActions().size(), 2u);
    EXPECT_TRUE(GetRunningActions()[0]->GetDataObject() == leaveA);
    EXPECT_TRUE(GetRunningActions()[1]->GetDataObject() == enterB);
    // Taking the entity away also empties GameCurrentObject, so scripts and actions see no current
    // object.
    SetObjectUnderCursor(state, -1);
    EXPECT_EQ(state.current, -1);
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentObject).IsEmpty());
}

// Standing at an object it faces away from, the hero first turns toward
// the object's direction (a turn animation plays); the action runs when the
// turn has ended, and only then, once.
TEST_F(CommandExecution, ACharacterFacingAwayTurnsFirstThenTheActionRunsOnce) {
    // With a minimum of 0 the half turn cannot count as too small to be played.
    Game().SetInt(xn::GameMinimumTurnAngle, 0, kSetQuiet);
    Game().SetLink(xn::GameCurrentScene, scene, false); // a character turns on the current scene only
    TGCharacter& character = *control->GetCurrentCharacter();
    const int32_t facing = character.GetDirection();
    // The opposite direction, wrapped to stay below 360: a facing of 270 gives 450 % 360 = 90.
    const int32_t away = (facing + 180) % 360;
    TTesObjRef outfit = hero.GetLink(xn::CharacterCurrentOutfit);
    TTesObjRef turn = Root().CreateObject(eAnimations, outfit, xn::OutfitTurnAnimations, true);
    turn.SetSprites(xn::AnimationSprites, TSpriteList{TSprite(L"turn0.png"), TSprite(L"turn1.png")},
                    kSetQuiet);
    turn.SetInt(xn::AnimationPause, 100, kSetQuiet);
    // Start and end match the turn the click will ask for, from the present facing to the statue's
    // direction.
    turn.SetInt(xn::AnimationDirection, facing, kSetQuiet);
    turn.SetInt(xn::AnimationEndDirection, away, kSetQuiet);
    // The turn animation was added to an outfit the character already wears; taking it off and
    // putting it on again makes the character take the outfit up anew.
    character.SetOutfit(TTesObjRef());
    character.SetOutfit(outfit);
    TTesObjRef statue = AddObject("Statue");
    statue.SetInt(xn::ObjectDirection, away, kSetQuiet);
    // A counter in the data: the action adds 1 to it whenever it runs, so 0 means not yet and 2
    // would mean it ran twice.
    TTesObjRef runs = Root().CreateObject(eValues, scene, xn::SceneValues, true);
    runs.SetInt(xn::ValueInt, 0, kSetQuiet);
    TTesObjRef counted = Action(statue, 6, look);
    TTesObjRef add = Root().CreateObject(eActionParts, counted, xn::ActionActionParts, true);
    add.SetInt(xn::ActionPartCommand, ac::SetValue, kSetQuiet);
    add.SetLink(xn::ActionPartLink, runs, false);
    add.SetInt(xn::ActionPartInt, 1, kSetQuiet); // add
    add.SetInt(xn::ActionPartAltInt, 1, kSetQuiet);
    Show();
    StandAt(statue);
    // The running hero stands there too, not only its data.
    hero.SetPoint(xn::CharacterPosition, hero.GetPoint(xn::CharacterPosition), kSetAlways);
    Click(statue, 1);
    EXPECT_EQ(character.GetState(), kStateTurning) << "the click turns the hero first";
    EXPECT_FALSE(Running(counted)) << "the action waits for the turn";
    // Ends with the turn, and after 20 rounds at the latest, so a turn that never finishes fails
    // in the check below and does not hang the test. The counter is read before each step, while
    // the hero is still turning.
    for (int i = 0; i < 20 && character.GetState() == kStateTurning; ++i) {
        EXPECT_EQ(runs.GetInt(xn::ValueInt), 0) << "nothing runs while the hero turns";
        UpdateAnimations(100);
        character.Update(100);
    }
    EXPECT_NE(character.GetState(), kStateTurning);
    EXPECT_EQ(character.GetDirection(), away);
    // Lets time pass after the turn, so that the action can do its part and a second start would
    // show in the counter.
    Elapse(200);
    EXPECT_EQ(runs.GetInt(xn::ValueInt), 1) << "the turn's end ran the action, once";
}

TEST_F(CommandExecution, ImmediateTypesAreExactlyTheMarkedOnes) {
    const std::vector<int32_t> immediate = {1, 2, 7, 13, 15, 16, 18, 19, 20, 22, 24, 26, 28, 34, 35, 36};
    // Runs past both ends of the list, which goes from 1 to 36, so a type wrongly taken as
    // immediate fails as well as a missing one. Types 0, 6, 21 and 23 of the tests above are among
    // those expected to be false.
    for (int32_t type = -1; type <= 40; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(IsImmediateExecutionType(type),
                  std::find(immediate.begin(), immediate.end(), type) != immediate.end());
    }
}

} // namespace
