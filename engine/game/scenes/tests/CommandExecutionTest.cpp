// The cursor's command executed on a clicked object: which of its actions
// fits which click, when the character walks first, the item in hand used on
// objects and the item's own actions, comments, menus, and the reset of the
// active command afterwards.

#include "game/scenes/CommandExecution.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/scenes/TObjectUnderCursor.h"

namespace {

std::vector<std::string> comments;

class CommandExecution : public interactiontest::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        comments.clear();
        CommandCharacterHooks().sayComment = [](TGCharacter&, const TTesObjRef& command) {
            comments.push_back(command.GetName().ToWx().ToUtf8());
        };
        bar = Make(eInterfaces, "Bar");
        walk = Command("Walk");
        look = Command("Look");
        use = Command("Use");
        bar.SetLink(xn::InterfaceStandardCommand, walk, false);
        Activate(look);
    }
    void TearDown() override {
        CommandCharacterHooks() = TCommandCharacterHooks();
        InteractionTest::TearDown();
    }
    TTesObjRef Command(const char* name) {
        TTesObjRef button = Root().CreateObject(eButtons, bar, xn::InterfaceButtons, true);
        button.SetName(TUtf8String::FromCStr(name));
        button.SetInt(xn::ButtonType, 3, 2);
        return button;
    }
    void Activate(const TTesObjRef& command) {
        Game().SetLink(xn::GameActiveCommand, command, false);
        bar.SetLink(xn::InterfaceActiveCommand, command, false);
    }
    TTesObjRef Action(const TTesObjRef& object, int32_t type, const TTesObjRef& command = TTesObjRef(),
                      const TTesObjRef& fixture = TTesObjRef()) {
        return AddAction(object, xn::ObjectActions, type, command, fixture);
    }
    void Click(const TTesObjRef& object, int32_t kind) {
        PointAt(object);
        ExecuteCommandOnCurrentObject(kind);
    }
    void Hold(const TTesObjRef& item) { Game().SetLink(xn::GameUsedItem, item, false); }
    bool WalksTo(const TTesObjRef& object) const {
        return hero.GetLink(xn::CharacterDestinationObject) == object;
    }

    TTesObjRef bar, walk, look, use;
};

TEST_F(CommandExecution, AnImmediateRightClickStartsEvenFarAway) {
    TTesObjRef statue = AddObject("Statue", wxPoint(300, 200));
    TTesObjRef now = Action(statue, 16);
    Show();
    Game().SetInt(xn::GameRightClickBehaviour, 1, 2);
    Click(statue, 2);
    EXPECT_TRUE(Running(now));
    EXPECT_FALSE(WalksTo(statue));
}

TEST_F(CommandExecution, ARightClickOfTypeZeroWalksFirstOnlyWhenTheBehaviourSends) {
    TTesObjRef statue = AddObject("Statue", wxPoint(300, 200));
    TTesObjRef there = Action(statue, 0);
    Show();
    Game().SetInt(xn::GameRightClickBehaviour, 0, 2);
    Click(statue, 2);
    EXPECT_FALSE(Running(there));
    EXPECT_FALSE(WalksTo(statue)) << "behaviour 0 does not send the character";
    Game().SetInt(xn::GameRightClickBehaviour, 2, 2);
    Click(statue, 2);
    EXPECT_FALSE(Running(there)) << "not before the character arrives";
    EXPECT_TRUE(WalksTo(statue));
    EXPECT_EQ(Game().GetInt(xn::GameDestinationEvent), 2);
    EXPECT_TRUE(Game().GetLink(xn::GameDestinationCommand) == look);
    StandAt(statue);
    ExecuteDestinationCommand(EntityOf(statue));
    EXPECT_TRUE(Running(there)) << "the arrival runs the stored command";
}

TEST_F(CommandExecution, LookMatchesACommandActionWithoutAFixtureOnly) {
    TTesObjRef key = AddObject("Key");
    TTesObjRef box = AddObject("Box");
    TTesObjRef withKey = Action(box, 6, look, key);
    TTesObjRef plain = Action(box, 6, look);
    TTesObjRef lamp = AddObject("Lamp");
    TTesObjRef onlyWithKey = Action(lamp, 6, look, key);
    Show();
    StandAt(box);
    Click(box, 1);
    EXPECT_TRUE(Running(plain));
    EXPECT_FALSE(Running(withKey));
    StandAt(lamp);
    Click(lamp, 1);
    EXPECT_FALSE(Running(onlyWithKey));
}

TEST_F(CommandExecution, ACommandGroupMatchesItsMembers) {
    TTesObjRef group = Command("Any verb");
    group.SetInt(xn::ButtonType, 5, 2);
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
    Hold(key);
    StandAt(chest);
    Click(chest, 1);
    EXPECT_TRUE(Running(keyOnChest)) << "without one, the item's action for the object";
}

TEST_F(CommandExecution, TheItemsBothActionIsFoundToo) {
    TTesObjRef key = AddObject("Key");
    TTesObjRef chest = AddObject("Chest");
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
    TTesObjRef ring = Action(bell, 7);
    Show();
    Click(bell, 3);
    EXPECT_TRUE(Running(ring));
}

TEST_F(CommandExecution, InAMenuALeftClickAsksOnlyForItsImmediateAction) {
    scene.SetBool(xn::SceneIsMenu, true, 2);
    TTesObjRef slot = AddObject("Slot");
    TTesObjRef command = Action(slot, 6, look);
    Show();
    Game().SetInt(xn::GameLeftClickBehaviour, 1, 2);
    StandAt(slot);
    Click(slot, 1);
    EXPECT_FALSE(Running(command));
    EXPECT_TRUE(comments.empty()) << "no comment in a menu";
    EXPECT_FALSE(WalksTo(slot));
    TTesObjRef immediate = Action(slot, 7);
    Click(slot, 1);
    EXPECT_TRUE(Running(immediate));
}

TEST_F(CommandExecution, NothingFittingGivesTheCharactersComment) {
    TTesObjRef wall = AddObject("Wall");
    Show();
    StandAt(wall);
    Click(wall, 1);
    EXPECT_EQ(comments, std::vector<std::string>{"Look"});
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
    Game().SetInt(xn::GameLeftClickBehaviour, 1, 2);
    for (const Case& c : {Case{1, true, false}, Case{1, false, false}, Case{2, true, true},
                          Case{2, false, false}, Case{0, true, true}, Case{0, false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "behaviour " << c.behaviour << (c.started ? ", started" : ", comment"));
        DeleteAllActions();
        DeleteFinishedActions();
        Game().SetInt(xn::GameCommandBehaviour, c.behaviour, 2);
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
    coin.SetBool(xn::ObjectIsItem, true, 2);
    Show();
    Game().SetBool(xn::GameDraggableItems, true, 2);
    look.SetBool(xn::ButtonDraggable, true, 2);
    Click(coin, 1);
    EXPECT_TRUE(Game().GetLink(xn::GameUsedItem) == coin);
    EXPECT_TRUE(Game().GetBool(xn::GameUsedItemPicked));
}

TEST_F(CommandExecution, AWalkToAnObjectIsNeededOnlyAwayFromIt) {
    TTesObjRef chair = AddObject("Chair", wxPoint(50, 60));
    TTesObjRef sit = Action(chair, 6, look);
    Show();
    Game().SetInt(xn::GameLeftClickBehaviour, 1, 2);
    Click(chair, 1);
    EXPECT_FALSE(Running(sit));
    EXPECT_TRUE(WalksTo(chair));
    EXPECT_TRUE(IsCharacterAtObject(EntityOf(chair), control->GetCurrentCharacter()) == false);
    StandAt(chair);
    EXPECT_TRUE(IsCharacterAtObject(EntityOf(chair), control->GetCurrentCharacter()));
}

TEST_F(CommandExecution, MovingFromOneObjectToAnotherLeavesBeforeEntering) {
    TTesObjRef a = AddObject("A");
    TTesObjRef leaveA = Action(a, 2);
    TTesObjRef enterA = Action(a, 1);
    TTesObjRef b = AddObject("B");
    TTesObjRef enterB = Action(b, 1);
    Show();
    TObjectUnderCursor& state = control->GetObjectUnderCursor();
    SetObjectUnderCursor(state, EntityOf(a));
    EXPECT_TRUE(Running(enterA));
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentObject) == a);
    DeleteAllActions();
    DeleteFinishedActions();
    SetObjectUnderCursor(state, EntityOf(a));
    EXPECT_TRUE(GetRunningActions().empty()) << "moving within A runs nothing";
    SetObjectUnderCursor(state, EntityOf(b));
    ASSERT_EQ(GetRunningActions().size(), 2u);
    EXPECT_TRUE(GetRunningActions()[0]->GetDataObject() == leaveA);
    EXPECT_TRUE(GetRunningActions()[1]->GetDataObject() == enterB);
    SetObjectUnderCursor(state, -1);
    EXPECT_EQ(state.current, -1);
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentObject).IsEmpty());
}

TEST_F(CommandExecution, ImmediateTypesAreExactlyTheMarkedOnes) {
    const std::vector<int32_t> immediate = {1, 2, 7, 13, 15, 16, 18, 19, 20, 22, 24, 26, 28, 34, 35, 36};
    for (int32_t type = -1; type <= 40; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(IsImmediateExecutionType(type),
                  std::find(immediate.begin(), immediate.end(), type) != immediate.end());
    }
}

} // namespace
