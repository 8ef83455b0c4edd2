// The built-in parts over conditions, characters and texts, the parts that
// wait for a value or a condition, and the value tween.

#include "game/actions/tests/ActionTestFixture.h"

#include "data/schema/TSCharacter.h"
#include "game/objects/TGCharacter.h"

namespace {

using actiontest::ActionTest;
using actiontest::Branches;
using actiontest::Mark;
using actiontest::TPart;

// Tells how an If part decided by the mark its branch leaves in a Lua variable. The tests on plain
// ActionTest use such marks too, placed behind a waiting part, to see in which frame the action
// moves on. Conditions, values and characters are changed directly in the data between frames, and
// the parts are expected to notice this when they are next executed.
class ConditionParts : public ActionTest {
protected:
    // Runs the If part once and tells which branch ran.
    bool Holds(const TPart& ifPart) {
        // The marks pile up in one Lua variable. Without the reset, a second part that holds would
        // leave "tt", which is not equal to "t" and would count as not holding.
        EXPECT_TRUE(RunLuaString("marks = ''"));
        StartAction(MakeAction("If", Branches(ifPart)));
        Frame();
        return Marks() == "t";
    }
};

TEST_F(ConditionParts, SetConditionSetsClearsAndToggles) {
    const TTesObjRef flag = MakeCondition("Flag", false);
    TTesObjRef fixed = MakeCondition("Fixed", false);
    // Mode 0 would set this condition to true in every round, so its staying false shows that the
    // part leaves a condition alone when it is not variable.
    fixed.SetBool(xn::ConditionIsVariable, false, kSetQuiet);
    struct Case {
        int32_t mode;
        bool expected;
    };
    // The rounds share one flag, so their order counts: each starts from the value the last one
    // left. Mode 2 runs twice to toggle up and down again, and mode 7 then finds false and neither
    // sets nor toggles it.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{2, false}, Case{7, false}}) {
        SCOPED_TRACE(c.mode);
        StartAction(MakeAction("Set", {TPart{.command = ac::SetCondition, .i = c.mode, .link = flag},
                                       TPart{.command = ac::SetCondition, .i = 0, .link = fixed}}));
        Frame();
        EXPECT_EQ(flag.GetBool(xn::ConditionValue), c.expected);
        EXPECT_FALSE(fixed.GetBool(xn::ConditionValue)) << "a condition that is not variable stays";
    }
}

// Int names the expected truth the other way round from a usual boolean: 0 holds for a true
// condition and 1 for a false one.
TEST_F(ConditionParts, IfConditionComparesWithTheExpectedTruth) {
    const TTesObjRef off = MakeCondition("Off", false);
    const TTesObjRef on = MakeCondition("On", true);
    EXPECT_TRUE(Holds({.command = ac::IfCondition, .i = 0, .link = on}));
    EXPECT_FALSE(Holds({.command = ac::IfCondition, .i = 0, .link = off}));
    EXPECT_TRUE(Holds({.command = ac::IfCondition, .i = 1, .link = off}));
    EXPECT_FALSE(Holds({.command = ac::IfCondition, .i = 1, .link = on}));
}

TEST_F(ConditionParts, IfCharacterIsAlignedToComparesPlainDegrees) {
    TTesObjRef hero = playertest::MakeObject(Root(), eCharacters, "Hero");
    struct Case {
        int32_t direction, mode, d, width;
        bool holds;
    };
    // Degrees are subtracted as they are, without wrapping at 360. Direction 5 is 345 away from
    // 350 and fails with a width of 20, though only 15 apart on the circle. 370 is exactly 20 away
    // and holds, 371 is 21 away and fails, so the limit itself is included. Mode 5 holds even for
    // 3 against 90.
    const Case cases[] = {{5, 0, 350, 20, false},   {340, 0, 350, 20, true}, {370, 0, 350, 20, true},
                          {371, 0, 350, 20, false}, {90, 1, 90, 0, true},    {91, 1, 90, 0, false},
                          {89, 1, 90, 0, false},    {100, 1, 90, 10, true},  {3, 5, 90, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " mode " << c.mode);
        hero.SetInt(xn::CharacterDirection, c.direction, kSetQuiet);
        EXPECT_EQ(Holds({.command = ac::IfCharacterIsAlignedTo,
                         .i = c.d,
                         .altInt = c.mode,
                         .altInt2 = c.width,
                         .link = hero}),
                  c.holds);
    }
    // Only the game's link is set here; no running character is needed for the part to find the
    // hero.
    Game().SetLink(xn::GameCurrentCharacter, hero, false);
    hero.SetInt(xn::CharacterDirection, 90, kSetQuiet);
    EXPECT_TRUE(Holds({.command = ac::IfCharacterIsAlignedTo, .i = 90, .altInt = 1}))
        << "an empty link is the game's current character";
}

TEST_F(ConditionParts, CharacterItemsAndOutfits) {
    // Loading a game provides the running current character that the next line dereferences.
    ASSERT_TRUE(SaveAndLoad("game.ked"));
    TTesObjRef hero = control->GetCurrentCharacter()->GetDataObject();
    const TTesObjRef key = MakeItem("Key");
    const TTesObjRef coin = MakeItem("Coin");
    TSCharacter(hero).AddItem(key, false);
    const TTesObjRef outfit = hero.GetLink(xn::CharacterCurrentOutfit);
    // Created after loading, so it exists only as data. It has no key of its own; the item check
    // below holds because the current character has one.
    TTesObjRef stranger = playertest::MakeObject(Root(), eCharacters, "Stranger");
    // Makes sure the outfit link is empty, so that the last check compares an empty link with an
    // empty one.
    stranger.ClearLink(xn::CharacterCurrentOutfit, false);
    EXPECT_TRUE(Holds({.command = ac::IfCharacterHasItem, .link = hero, .altLink = key}));
    EXPECT_FALSE(Holds({.command = ac::IfCharacterHasItem, .link = hero, .altLink = coin}));
    EXPECT_TRUE(Holds({.command = ac::IfCharacterHasItem, .altLink = key})) << "the current character";
    EXPECT_TRUE(Holds({.command = ac::IfCharacterHasItem, .link = stranger, .altLink = key}))
        << "a character without an instance stands for the current one";
    EXPECT_TRUE(Holds({.command = ac::IfCharacterIsCurrentOutfit, .link = hero, .altLink = outfit}));
    EXPECT_TRUE(Holds({.command = ac::IfCharacterIsCurrentOutfit, .altLink = outfit}));
    EXPECT_FALSE(Holds({.command = ac::IfCharacterIsCurrentOutfit, .link = hero, .altLink = coin}));
    EXPECT_TRUE(Holds({.command = ac::IfCharacterIsCurrentOutfit, .link = stranger}))
        << "no outfit matches an empty link";
}

TEST_F(ConditionParts, IfStringEqComparesExactly) {
    TTesObjRef name = MakeValue("Name", 0);
    TTesObjRef other = MakeValue("Other", 0);
    const TTesObjRef empty = MakeValue("Empty", 0);
    name.SetStringWx(xn::ValueString, wxString(L"Robin"), kSetQuiet);
    other.SetStringWx(xn::ValueString, wxString(L"robin"), kSetQuiet);
    EXPECT_TRUE(Holds({.command = ac::IfStringEq, .link = name, .text = "Robin"}));
    EXPECT_FALSE(Holds({.command = ac::IfStringEq, .link = name, .text = "Robi"}));
    // The text alone would match, so the false result can come only from comparing with the value
    // in AltLink, which differs in its first letter.
    EXPECT_FALSE(Holds({.command = ac::IfStringEq, .link = name, .altLink = other, .text = "Robin"}))
        << "letter case counts, and the value in AltLink wins over the text";
    EXPECT_TRUE(Holds({.command = ac::IfStringEq, .link = empty}));
    other.SetStringWx(xn::ValueString, wxString(L"Robin"), kSetQuiet);
    EXPECT_TRUE(Holds({.command = ac::IfStringEq, .link = name, .altLink = other}));
}

// Mode 0 compares with the number kept at the start, afresh each frame: a
// change and a change back between two frames goes unnoticed.
TEST_F(ActionTest, WaitonValueChangedModeZeroWaitsForAChangeItSees) {
    TTesObjRef value = MakeValue("Door", 1);
    const TTesObjRef action =
        MakeAction("Wait", {TPart{.command = ac::WaitonValueChanged, .i = 0, .link = value}, Mark("a")});
    StartAction(action);
    // This first frame is where the part stores the number 1. Changes made before it would become
    // part of the stored number instead of ending the wait.
    Frame();
    // The value goes to 2 and back to 1 with no frame in between, so the next comparison is 1
    // against 1 and the wait goes on.
    value.SetInt(xn::ValueInt, 2, kSetChanged);
    value.SetInt(xn::ValueInt, 1, kSetChanged);
    Frame();
    EXPECT_EQ(Marks(), "");
    value.SetInt(xn::ValueInt, 3, kSetChanged);
    Frame();
    EXPECT_EQ(Marks(), "a");
    // The started flag lives on the running action and is shared by its parts, so it has to be
    // clear again once the wait is over.
    EXPECT_FALSE(GetActiveActionOf(action).GetBool(xn::ActionActionPartStarted));
}

TEST_F(ActionTest, WaitonValueChangedWaitsForItsRelation) {
    struct Case {
        int32_t mode, from, to, b;
    };
    // The value starts where the relation fails and moves to where it holds.
    const Case cases[] = {{1, 0, 5, 5}, {2, 5, 4, 5}, {3, 6, 5, 5}, {4, 5, 4, 5}, {5, 4, 5, 5}, {6, 5, 6, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        TTesObjRef value = MakeValue("Door", c.from);
        StartAction(MakeAction(
            "Wait", {TPart{.command = ac::WaitonValueChanged, .i = c.mode, .altInt = c.b, .link = value},
                     Mark("a")}));
        Frame();
        EXPECT_EQ(Marks(), "");
        value.SetInt(xn::ValueInt, c.to, kSetChanged);
        Frame();
        EXPECT_EQ(Marks(), "a");
    }
    ASSERT_TRUE(RunLuaString("marks = ''"));
    StartAction(
        MakeAction("Empty", {TPart{.command = ac::WaitonValueChanged, .i = 1, .altInt = -1}, Mark("b")}));
    Frame();
    EXPECT_EQ(Marks(), "b") << "an empty link reads -1";
}

TEST_F(ActionTest, WaitonConditionChangedWaitsAndEndsAtOnceWhenSkipped) {
    TTesObjRef flag = MakeCondition("Flag", false);
    // Mode 0 waits for a change, mode 1 for true, and mode 2 does not hold while the flag is true.
    // Setting the flag once ends the first wait and already satisfies the second, so both marks
    // come in one frame and the third part waits.
    const TTesObjRef action =
        MakeAction("Wait", {TPart{.command = ac::WaitonConditionChanged, .i = 0, .link = flag}, Mark("a"),
                            TPart{.command = ac::WaitonConditionChanged, .i = 1, .link = flag}, Mark("b"),
                            TPart{.command = ac::WaitonConditionChanged, .i = 2, .link = flag}, Mark("c")});
    TGAction* run = StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "");
    flag.SetBool(xn::ConditionValue, true, kSetChanged);
    Frame();
    EXPECT_EQ(Marks(), "ab") << "changed, then true";
    // The action is already waiting in its third part, yet the flag is clear, so a wait in mode 2
    // does not set it.
    EXPECT_FALSE(run->GetBool(xn::ActionActionPartStarted));
    TActionSkipRecord record;
    // Executes with the skip flag and no elapsed time. The condition is still true, so the third
    // wait ends only because of the skip.
    run->Execute(0, true, &record);
    EXPECT_EQ(Marks(), "abc") << "skipped";
    EXPECT_FALSE(run->GetBool(xn::ActionActionPartStarted));
}

TEST_F(ActionTest, TweenValueAnimatesTheFloatOfAValue) {
    TTesObjRef value = MakeValue("Level", 0);
    const TTesObjRef target = MakeValue("Target", 0);
    // The reference is const, so a temporary copy of it takes the write. The tween of this value
    // then runs from 50 down to 0.
    TTesObjRef(target).SetFloat(xn::ValueFloat, 50.0f, kSetQuiet);
    StartAction(
        MakeAction("Tween", {TPart{.command = ac::TweenValue, .i = 10, .altInt = 100, .link = value},
                             TPart{.command = ac::TweenValue, .altInt = 0, .link = target}, Mark("a")}));
    Frame();
    EXPECT_EQ(Marks(), "a") << "the part does not wait";
    TTweenLists& tweens = control->GetTweenLists();
    ASSERT_EQ(tweens.objectTweens.size(), 2u);
    // After 50 of 100 ms the first value is halfway from 0 to 10. The exact 5 also shows that the
    // Frame call above did not advance the tweens. The second tween, with its 1 ms, is finished
    // and Advance has removed it.
    tweens.Advance(50);
    EXPECT_FLOAT_EQ(value.GetFloat(xn::ValueFloat), 5.0f);
    EXPECT_EQ(value.GetInt(xn::ValueInt), 5) << "the number follows";
    EXPECT_EQ(tweens.objectTweens.size(), 1u) << "a tween of 0 ms runs 1 ms";
    // The first tween is still running at 5 of 10. Starting another on the same value must not
    // leave two of them writing to one number.
    StartAction(
        MakeAction("Again", {TPart{.command = ac::TweenValue, .i = 20, .altInt = 100, .link = value}}));
    Frame();
    ASSERT_EQ(tweens.objectTweens.size(), 1u) << "the new tween replaces the running one";
    EXPECT_DOUBLE_EQ(tweens.objectTweens.front().first.to, 20.0);
}

} // namespace
