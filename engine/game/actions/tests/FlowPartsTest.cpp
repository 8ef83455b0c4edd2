// The built-in parts that steer a run and set numbers: SetValue and IfValue
// with their operands, Goto, ExitAction, MakePause, QuitGame, the If parts
// over characters, the language and the active command, and the saved
// object.

#include "game/actions/tests/ActionTestFixture.h"

#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "text/TextLanguages.h"

#include <limits>

namespace {

using actiontest::ActionTest;
using actiontest::Branches;
using actiontest::Mark;
using actiontest::TPart;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Operators 0 to 4 set, add, subtract, multiply and divide; 5 and -1 are outside that range and
// leave the number as it was. Sums and products wrap at 32 bits, so kMax + 1 becomes kMin.
// Division drops the fraction: -9 / 2 gives -4.
TEST_F(ActionTest, SetValueChangesTheNumberByItsOperator) {
    struct Case {
        int32_t op, a, b, expected;
    };
    const Case cases[] = {
        {0, 5, 9, 9},   {1, 5, 9, 14},       {2, 5, 9, -4},      {3, 5, -9, -45},    {4, 9, 2, 4},
        {4, -9, 2, -4}, {5, 5, 9, 5},        {-1, 5, 9, 5},      {1, kMax, 1, kMin}, {3, kMin, -1, kMin},
        {4, 7, 0, 7},   {4, kMin, -1, kMin}, {4, kMin, 1, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.a << " " << c.b);
        const TTesObjRef value = MakeValue("Meter", c.a);
        StartAction(
            MakeAction("Set", {TPart{.command = ac::SetValue, .i = c.op, .altInt = c.b, .link = value}}));
        Frame();
        EXPECT_EQ(value.GetInt(xn::ValueInt), c.expected);
    }
    // The text stops before the id because each case makes an action of its own, so the count
    // covers all cases. The two lines come from 7 / 0 and kMin / -1, whose result does not fit 32
    // bits. kMin / 1 also ends at kMin but is a valid division.
    EXPECT_EQ(CountLogged("in 'Set value' action part of action 'Set' (data id: "), 2u)
        << "the two refused divisions";
    EXPECT_TRUE(Logged("cannot be divided by this operand and is left as it is"));
}

TEST_F(ActionTest, SetValueTakesItsOperandFromAValueObject) {
    const TTesObjRef value = MakeValue("Meter", 5);
    const TTesObjRef step = MakeValue("Step", 3);
    // A linked operand takes precedence over the part's own number: 5 + 3 gives 8, where altInt
    // would have given 105.
    StartAction(MakeAction(
        "Add", {TPart{.command = ac::SetValue, .i = 1, .altInt = 100, .link = value, .altLink = step}}));
    Frame();
    EXPECT_EQ(value.GetInt(xn::ValueInt), 8);
}

TEST_F(ActionTest, SetValueOnAnEmptyLinkWarns) {
    const TTesObjRef action =
        MakeAction("Empty", {TPart{.command = ac::SetValue, .i = 0, .altInt = 3}, Mark("a")});
    StartAction(action);
    Frame();
    EXPECT_TRUE(Logged("Value '' in 'Set value' action part of action 'Empty' (data id: " +
                       std::to_string(action.GetRef().objectId) + ") cannot be set because it is empty"));
    EXPECT_EQ(Marks(), "a");
}

TEST_F(ActionTest, IfValueComparesByItsOperator) {
    struct Case {
        int32_t op, a, b;
        bool holds;
    };
    // Operators 0 to 5 test equal, not equal, less or equal, less, greater or equal and greater,
    // with the linked value on the left: operator 3 holds for 2 and 3 but not for 3 and 3. The
    // last row expects the unlisted operator 9 to hold.
    const Case cases[] = {{0, 2, 2, true}, {0, 2, 3, false}, {1, 2, 3, true}, {1, 2, 2, false},
                          {2, 2, 2, true}, {2, 3, 2, false}, {3, 2, 3, true}, {3, 3, 3, false},
                          {4, 3, 3, true}, {4, 2, 3, false}, {5, 4, 3, true}, {5, 3, 3, false},
                          {9, 1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.a << " " << c.b);
        // Marks pile up across runs, so each case has to start from an empty string.
        ASSERT_TRUE(RunLuaString("marks = ''"));
        const TTesObjRef value = MakeValue("Meter", c.a);
        StartAction(MakeAction(
            "If", Branches(TPart{.command = ac::IfValue, .i = c.op, .altInt = c.b, .link = value})));
        Frame();
        EXPECT_EQ(Marks(), c.holds ? "t" : "f");
    }
}

TEST_F(ActionTest, IfValueWithAnEmptyLinkComparesMinusOne) {
    // The empty link reads as -1, not 0, so the test for equality with -1 holds. There is no
    // Endif, so a false condition would pass over the mark to the end of the list.
    StartAction(MakeAction("If", {TPart{.command = ac::IfValue, .i = 0, .altInt = -1}, Mark("t")}));
    Frame();
    EXPECT_EQ(Marks(), "t");
}

TEST_F(ActionTest, GotoJumpsRelativeOrAbsoluteAndEndsOutsideTheList) {
    struct Case {
        int32_t mode, step;
        const char* marks;
    };
    // Parts: mark a, the Goto, mark b, mark c.
    const Case cases[] = {{0, 2, "ac"}, {1, 4, "ac"}, {1, 3, "abc"}, {0, 9, "a"}, {1, 0, "a"}, {0, -2, "a"}};
    // Positions count from 1, so the Goto stands at 2. Mode 0 adds the step to that: 2 + 2 lands
    // on c at 4. Mode 1 takes the step as the position itself: 3 runs b and c. Targets 11 (2 + 9)
    // and 0 (given directly, or 2 - 2) lie outside the list and end the run after a.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.step);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        const TTesObjRef action =
            MakeAction("Jump", {Mark("a"), TPart{.command = ac::Goto, .i = c.mode, .altInt = c.step},
                                Mark("b"), Mark("c")});
        StartAction(action);
        Frame();
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_FALSE(IsActionRunning(action));
    }
}

TEST_F(ActionTest, ExitActionEndsTheRunInTheSameFrame) {
    const TTesObjRef action = MakeAction("Exit", {Mark("a"), TPart{.command = ac::ExitAction}, Mark("b")});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "a");
    EXPECT_TRUE(GetRunningActions().empty());
    EXPECT_TRUE(Logged("Current action stopped: \"Exit\""));
}

TEST_F(ActionTest, MakePauseCountsFromTheFrameAfterItsStartInItsUnit) {
    struct Case {
        int32_t amount, unit, delta, frames;
    };
    // The first frame starts the pause; the part ends in the first frame in
    // which more than the duration has been added.
    const Case cases[] = {{1000, 0, 16, 64}, {1, 1, 250, 6}, {1, 2, 20000, 5}, {0, 0, 16, 2}};
    // Units 0, 1 and 2 are milliseconds, seconds and minutes. At 16 ms a frame, 62 steps add 992
    // and 63 add 1008, the first sum above 1000; with the starting frame that makes 64. Reaching
    // the duration exactly is not enough: 4 * 250 is 1000, so one second needs a fifth step, 6
    // frames in all.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " " << c.unit);
        const TTesObjRef action =
            MakeAction("Pause", {TPart{.command = ac::MakePause, .i = c.amount, .altInt = c.unit}});
        StartAction(action);
        int frames = 0;
        // The limit makes a pause that never ends fail on its count instead of hanging the test.
        while (IsActionRunning(action) && frames < 1000) {
            Frame(c.delta);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// 40000 minutes are 2.4e9 ms: beyond 32 bits, so the pause must not wrap to
// a negative duration that ends at once.
TEST_F(ActionTest, APauseInMinutesBeyond32BitMillisecondsKeepsWaiting) {
    const TTesObjRef minutes = MakeValue("Minutes", 40000);
    const TTesObjRef action =
        MakeAction("Long", {TPart{.command = ac::MakePause, .altInt = 2, .link = minutes}});
    StartAction(action);
    Frame();
    // The frame before only started the pause; this one adds time. Cut to 32 bits, the duration
    // would be -1,894,967,296, which 299 ms already exceeds.
    Frame(299);
    EXPECT_TRUE(IsActionRunning(action));
}

TEST_F(ActionTest, QuitGameAsksTheGameControlToQuit) {
    StartAction(MakeAction("Quit", {TPart{.command = ac::QuitGame}}));
    Frame();
    EXPECT_TRUE(control->IsQuitRequested());
}

TEST_F(ActionTest, IfPartsOverTheGameState) {
    ASSERT_TRUE(SaveAndLoad("game.ked"));
    const TTesObjRef hero = control->GetCurrentCharacter()->GetDataObject();
    const TTesObjRef room = control->GetActiveScene()->GetDataObject();
    const TTesObjRef other = playertest::MakeObject(Root(), eScenes, "Hall");
    TTesObjRef(hero).SetLink(xn::CharacterScene, room, false);
    const TTesObjRef language = playertest::MakeObject(Root(), eLanguages, "German");
    const TTesObjRef english = playertest::MakeObject(Root(), eLanguages, "English");
    SetCurrentLanguage(language);
    TTesObjRef command = playertest::MakeObject(Root(), eButtons, "Look");
    command.SetInt(xn::ButtonType, 3, kSetQuiet);
    Game().SetLink(xn::GameActiveCommand, command, false);
    const TTesObjRef stranger = playertest::MakeObject(Root(), eCharacters, "Stranger");
    struct Case {
        const char* name;
        TPart part;
        bool holds;
    };
    const Case cases[] = {
        {"current character", {.command = ac::IfCharacter, .link = hero}, true},
        {"other character", {.command = ac::IfCharacter, .link = stranger}, false},
        {"on the active scene", {.command = ac::IfCharacterOnScene, .link = hero}, true},
        {"on the named scene", {.command = ac::IfCharacterOnScene, .link = hero, .altLink = room}, true},
        {"not on another scene", {.command = ac::IfCharacterOnScene, .link = hero, .altLink = other}, false},
        {"language", {.command = ac::IfLanguage, .link = language}, true},
        {"other language", {.command = ac::IfLanguage, .link = english}, false},
        {"active command", {.command = ac::IfCommand, .link = command}, true},
        {"other command", {.command = ac::IfCommand, .link = other}, false},
    };
    // Without a second link, IfCharacterOnScene asks about the active scene; with one, about the
    // scene it names. hero was put in room, so only the row that names Hall fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        StartAction(MakeAction("If", Branches(c.part)));
        Frame();
        EXPECT_EQ(Marks(), c.holds ? "t" : "f");
    }
    SetCurrentLanguage(TTesObjRef());
}

TEST_F(ActionTest, SetRandomValueAndClearSavedobject) {
    // Equal bounds leave 3 as the only possible roll, and starting at 0 shows that it was written.
    // The value is also the saved object, so reading it afterwards shows that clearing drops the
    // link and not the object.
    const TTesObjRef value = MakeValue("Dice", 0);
    Game().SetLink(xn::GameSavedObject, value, false);
    StartAction(MakeAction("Roll", {TPart{.command = ac::SetRandomValue, .i = 3, .altInt = 3, .link = value},
                                    TPart{.command = ac::ClearSavedobject}}));
    Frame();
    EXPECT_EQ(value.GetInt(xn::ValueInt), 3);
    EXPECT_TRUE(Game().GetLink(xn::GameSavedObject).IsEmpty());
}

} // namespace
