// The data wrappers' own rules: carried items with scrolling, command
// cycling, texts, random values, dialog labels, model tests and the command
// sets of the action interpreter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameDataBuilder.h"
#include "data/schema/GameTables.h"
#include "data/schema/TSAction.h"
#include "data/schema/TSAnimation.h"
#include "data/schema/TSCharacter.h"
#include "data/schema/TSDialog.h"
#include "data/schema/TSInterface.h"
#include "data/schema/TSObject.h"
#include "data/schema/TSValue.h"
#include "data/schema/TextLookup.h"
#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"

using namespace testdata;

namespace {

// Text lookups go through a current language text set by a free function, not through the store,
// so a test that reads names or labels needs both members: m_texts to resolve the wording and
// m_root to hold the objects.
class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentLanguageText(&m_texts); }
    // Runs before the fixture's members are destroyed, so the current-language pointer is cleared
    // while m_texts still exists and does not dangle into the next test.
    void TearDown() override { SetCurrentLanguageText(nullptr); }

    TTesObjRef Item(const char* name) { return Make(m_root, eObjects, name); }
    // An interface of the character with the given number of item slots.
    TTesObjRef InterfaceWithSlots(const TTesObjRef& character, int slots, int step, int position) {
        TTesObjRef interface = Make(m_root, eInterfaces, "inv", character, xn::CharacterInterfaces);
        // Type 0 is the button type these tests use for an item slot. The number of such buttons
        // decides how many carried items are visible at once.
        for (int i = 0; i < slots; ++i) {
            TTesObjRef button = Make(m_root, eButtons, "slot", interface, xn::InterfaceButtons);
            button.SetInt(xn::ButtonType, 0, kSetAlways);
        }
        interface.SetInt(xn::InterfaceScrollStepSize, step, kSetAlways);
        interface.SetInt(xn::InterfaceItemsScrollPosition, position, kSetAlways);
        return interface;
    }
    // Makes a button of type 3, the type SelectNextCommand cycles through. No condition is linked,
    // so the negate flag alone decides the outcome: passes = false sets it and the button counts
    // as failing.
    TTesObjRef CommandButton(const TTesObjRef& interface, const char* name, bool passes = true) {
        TTesObjRef button = Make(m_root, eButtons, name, interface, xn::InterfaceButtons);
        button.SetInt(xn::ButtonType, 3, kSetAlways);
        button.SetBool(xn::ButtonConditionNegate, !passes, kSetAlways);
        return button;
    }

    // The texts MakeText makes have their one entry in language 0.
    TLanguageEntryText m_texts{0};
    TTessarlineGame m_root;
};

// Converts to std::string so that gtest can compare the text with a plain literal and print it
// when the check fails.
std::string Utf8(const wxString& text) {
    return text.ToUtf8();
}

} // namespace

// The return value says whether the item was added. A refused duplicate leaves the list as it was,
// here with its single entry.
TEST_F(WrapperTest, AddItemRefusesAnItemAlreadyCarried) {
    TSCharacter character(Make(m_root, eCharacters, "hero"));
    TTesObjRef key = Item("key");
    EXPECT_TRUE(character.AddItem(key, true)); // no interface with slots
    EXPECT_FALSE(character.AddItem(key, false));
    EXPECT_EQ(LinkedNames(character, xn::CharacterItems), (std::vector<std::string>{"key"}));
    EXPECT_TRUE(character.HasItem(key));
}

// Adding an item past the visible slots moves the scroll position on in whole steps until the
// newest item shows.
TEST_F(WrapperTest, AddItemScrollsTheFirstInterfaceWithSlots) {
    struct Case {
        int slots, step, itemsAfter, expectedPosition;
    };
    // With 3 slots and step 3, item 4 moves the position from 0 to 3 and item 7 moves it to 6.
    // Step -3 ends at the same place, step 0 does not scroll, and 3 items still fit at 0. With 2
    // slots and step 1, the fifth item (index 4) shows at position 3.
    const Case cases[] = {{3, 3, 7, 6}, {3, -3, 7, 6}, {3, 0, 7, 0}, {3, 3, 3, 0}, {2, 1, 5, 3}};
    for (const Case& c : cases) {
        TSCharacter character(Make(m_root, eCharacters, "hero"));
        // This interface comes first but has no slots, so AddItem has to pass over it and scroll
        // the next one.
        Make(m_root, eInterfaces, "no slots", character, xn::CharacterInterfaces);
        TTesObjRef interface = InterfaceWithSlots(character, c.slots, c.step, 0);
        // Item makes a new object on each call. The shared name does not make them duplicates, so
        // all of them are added.
        for (int i = 0; i < c.itemsAfter; ++i)
            character.AddItem(Item("item"), true);
        EXPECT_EQ(interface.GetInt(xn::InterfaceItemsScrollPosition), c.expectedPosition)
            << c.slots << " slots, step " << c.step << ", " << c.itemsAfter << " items";
    }
}

TEST_F(WrapperTest, RemoveItemTakesOnlyTheFirstEntry) {
    TSCharacter character(Make(m_root, eCharacters, "hero"));
    TTesObjRef key = Item("key"), map = Item("map");
    // The list is linked directly because AddItem would refuse the second key. Removing key from
    // key, map, key has to leave map, key.
    testdata::Link(character, xn::CharacterItems, {key, map, key});
    EXPECT_TRUE(character.RemoveItem(key));
    EXPECT_EQ(LinkedNames(character, xn::CharacterItems), (std::vector<std::string>{"map", "key"}));
    // Removing an item that is not carried reports false.
    EXPECT_FALSE(character.RemoveItem(Item("coin")));
}

TEST_F(WrapperTest, AddItemsAppendsOnlyNewOnes) {
    TSCharacter character(Make(m_root, eCharacters, "hero"));
    TTesObjRef key = Item("key"), map = Item("map"), coin = Item("coin");
    testdata::Link(character, xn::CharacterItems, {key});
    // The batch holds one item already carried (key) and one that repeats within the batch (map).
    // The second map is dropped too, so new items are checked against the growing list and not
    // just against its state before the call.
    character.AddItems(TObjectVector{map, key, coin, map});
    EXPECT_EQ(LinkedNames(character, xn::CharacterItems), (std::vector<std::string>{"key", "map", "coin"}));
}

// An object whose linked text is empty shows its own object name instead, while a button in the
// same state gives an empty text.
TEST_F(WrapperTest, ActionTextsFallBackOnlyForObjects) {
    TTesObjRef object = Make(m_root, eObjects, "door");
    object.SetLink(xn::ObjectName, MakeText(m_root, "t", ""), false);
    EXPECT_EQ(Utf8(TSObject(object).GetActionText()), "door");
    object.SetLink(xn::ObjectName, MakeText(m_root, "t", "Old door"), false);
    EXPECT_EQ(Utf8(TSObject(object).GetActionText()), "Old door");

    TTesObjRef button = Make(m_root, eButtons, "look");
    button.SetLink(xn::ButtonName, MakeText(m_root, "t", ""), false);
    button.SetLink(xn::ButtonConjunction, MakeText(m_root, "t", "with"), false);
    EXPECT_EQ(Utf8(TSButton(button).GetActionText()), "");
    EXPECT_EQ(Utf8(TSButton(button).GetActionText2()), "with");
    // A wrapper around no object also gives an empty text, so callers can ask without testing for
    // it first.
    EXPECT_EQ(Utf8(TSObject().GetActionText()), "");
}

// The result comes from the linked text, Harbour, and not from the object name s1.
TEST_F(WrapperTest, SceneNameIsItsText) {
    TTesObjRef scene = Make(m_root, eScenes, "s1");
    scene.SetLink(xn::SceneName, MakeText(m_root, "t", "Harbour"), false);
    EXPECT_EQ(Utf8(TSScene(scene).GetName()), "Harbour");
}

// The search starts after the active command, skips buttons that fail their condition or are no
// commands, and wraps at the end.
TEST_F(WrapperTest, SelectNextCommandMovesOnAndWraps) {
    struct Case {
        int active; // index among A, B, C; -1: a button not in the interface
        bool bPasses, cPasses;
        std::string expected;
    };
    // From C the search wraps to A. If neither B nor C passes, it comes back round to A. The
    // active button itself need not pass: from a failing B the next one is still C. An active
    // button outside the interface stays as it is.
    const Case cases[] = {
        {0, true, true, "B"},  {2, true, true, "A"},  {0, false, false, "A"},
        {1, false, true, "C"}, {-1, true, true, "X"},
    };
    for (const Case& c : cases) {
        TTesObjRef interface = Make(m_root, eInterfaces, "main");
        TTesObjRef buttons[] = {CommandButton(interface, "A"), CommandButton(interface, "B", c.bPasses),
                                CommandButton(interface, "C", c.cPasses)};
        // This item slot stands after C, so the step from C has to skip it before it wraps to A.
        Make(m_root, eButtons, "slot", interface, xn::InterfaceButtons).SetInt(xn::ButtonType, 0, kSetAlways);
        // X is made without a parent and is therefore not among the interface's buttons.
        TTesObjRef active = c.active >= 0 ? buttons[c.active] : Make(m_root, eButtons, "X");
        interface.SetLink(xn::InterfaceActiveCommand, active, false);
        TSInterface(interface).SelectNextCommand();
        EXPECT_EQ(interface.GetLink(xn::InterfaceActiveCommand).GetName().c_str(), c.expected) << c.active;
    }
}

TEST_F(WrapperTest, SelectNextCommandFollowsOrderingNumbers) {
    TTesObjRef interface = Make(m_root, eInterfaces, "main");
    TTesObjRef a = CommandButton(interface, "A"), b = CommandButton(interface, "B");
    a.Get()->SetSortIndex(5);
    b.Get()->SetSortIndex(1);
    interface.SetLink(xn::InterfaceActiveCommand, b, false);
    TSInterface(interface).SelectNextCommand();
    EXPECT_EQ(std::string(interface.GetLink(xn::InterfaceActiveCommand).GetName().c_str()), "A");
}

// LinkMatches compares the button with the standard command of the interface it belongs to, so it
// holds for A and not for its sibling B.
TEST_F(WrapperTest, LinkMatchesTheParentsStandardCommand) {
    TTesObjRef interface = Make(m_root, eInterfaces, "main");
    TTesObjRef a = CommandButton(interface, "A"), b = CommandButton(interface, "B");
    interface.SetLink(xn::InterfaceStandardCommand, a, false);
    EXPECT_TRUE(TSButton(a).LinkMatches());
    EXPECT_FALSE(TSButton(b).LinkMatches());
    EXPECT_TRUE(TSButton(a).IsType3Or6());
    // CommandButton made b with type 3, so the type has to change before the negative check means
    // anything.
    b.SetInt(xn::ButtonType, 4, kSetAlways);
    EXPECT_FALSE(TSButton(b).IsType3Or6());
}

// Both bounds belong to the range: a call with 1 and 6 may give 1, 6 or a number between them.
TEST_F(WrapperTest, SetRandomStaysWithinBounds) {
    TSValue value(Make(m_root, eValues, "dice"));
    // A fixed seed makes numbers drawn from std::rand the same on every run, so a failure can be
    // repeated.
    std::srand(7);
    int seen[8] = {};
    for (int i = 0; i < 3000; ++i) {
        value.SetRandom(1, 6);
        int v = value.GetInt(xn::ValueInt);
        // These checks are ASSERTs because v indexes seen next. A value outside the array must end
        // the test before the increment.
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++seen[v];
    }
    // With 3000 draws an even spread gives each value about 500 hits, so a count of zero means the
    // value cannot be reached.
    for (int v = 1; v <= 6; ++v)
        EXPECT_GT(seen[v], 0) << v;
}

// From 5 to 4 the width is 4 - 5 + 1 = 0, which leaves nothing to draw from. The lower bound is
// the defined result.
TEST_F(WrapperTest, SetRandomWithEmptyRangeGivesLowerBound) {
    TSValue value(Make(m_root, eValues, "v"));
    value.SetRandom(5, 4);
    EXPECT_EQ(value.GetInt(xn::ValueInt), 5);
}

// A label carries the one-based position of the part in its dialog, preceded by the numbers of the
// parts above it. q1 is the first part of d2, and d2 hangs below the second part of d, which makes
// 2.1.
TEST_F(WrapperTest, DialogPartLabelsNumberEveryLevel) {
    TTesObjRef character = Make(m_root, eCharacters, "hero");
    TTesObjRef dialog = Make(m_root, eDialogs, "d", character, xn::CharacterDialogs);
    // p1 has no text and is never looked up, but it still takes number 1.
    Make(m_root, eDialogParts, "p1", dialog, xn::DialogDialogParts);
    TTesObjRef second = Make(m_root, eDialogParts, "p2", dialog, xn::DialogDialogParts);
    second.SetLink(xn::DialogPartText, MakeText(m_root, "t", "Hello"), false);
    TTesObjRef nested = Make(m_root, eDialogs, "d2", second, xn::DialogPartNextDialog);
    TTesObjRef inner = Make(m_root, eDialogParts, "q1", nested, xn::DialogDialogParts);
    inner.SetLink(xn::DialogPartText, MakeText(m_root, "t", "Bye"), false);

    EXPECT_EQ(Utf8(GetDialogPartLabel(second)), "2. Hello");
    EXPECT_EQ(Utf8(GetDialogPartLabel(inner)), "2.1. Bye");
}

// The limit of 80 characters covers the text without its number. At 80 the text stays whole; at 81
// it keeps 77 characters and gets three dots, which makes 80 again.
TEST_F(WrapperTest, DialogPartLabelCutsLongTexts) {
    TTesObjRef dialog = Make(m_root, eDialogs, "d", Make(m_root, eCharacters, "c"), xn::CharacterDialogs);
    TTesObjRef part = Make(m_root, eDialogParts, "p", dialog, xn::DialogDialogParts);
    std::string eighty(80, 'x');
    std::string eightyOne = std::string(76, 'x') + "abcde";
    part.SetLink(xn::DialogPartText, MakeText(m_root, "t", eighty.c_str()), false);
    EXPECT_EQ(Utf8(GetDialogPartLabel(part)), "1. " + eighty);
    part.SetLink(xn::DialogPartText, MakeText(m_root, "t", eightyOne.c_str()), false);
    EXPECT_EQ(Utf8(GetDialogPartLabel(part)), "1. " + std::string(76, 'x') + "a...");
    // Without a linked text the number alone remains.
    part.SetLink(xn::DialogPartText, TTesObjRef(), false);
    EXPECT_EQ(Utf8(GetDialogPartLabel(part)), "1. ");
}

// An animation under an outfit looks at the outfit's model and at its file list separately.
// Setting the model alone does not make HasModelFiles true.
TEST_F(WrapperTest, ModelTestsLookAtTheParent) {
    TTesObjRef outfit = Make(m_root, eOutfits, "o");
    TSAnimation walk(Make(m_root, eAnimations, "walk", outfit, xn::OutfitWalkAnimations));
    EXPECT_FALSE(walk.HasOutfitModel());
    outfit.SetStringWx(xn::OutfitModel, L"models/hero.fbx", kSetAlways);
    EXPECT_TRUE(walk.HasOutfitModel());
    EXPECT_FALSE(walk.HasModelFiles());
    outfit.SetPaths(xn::OutfitModelFiles, TStringList{TUtf8String::FromCStr("a.png")}, kSetAlways);
    EXPECT_TRUE(walk.HasModelFiles());

    TTesObjRef object = Make(m_root, eObjects, "o");
    TSAnimation idle(Make(m_root, eAnimations, "idle", object, xn::ObjectAnimations));
    // For an object the answer comes from the model's file name: the .json model counts as having
    // model files and the .skel model does not. HasOutfitModel stays false because the parent is
    // no outfit.
    object.SetStringWx(xn::ObjectModel, L"spine/hero.json", kSetAlways);
    EXPECT_TRUE(idle.HasModelFiles());
    object.SetStringWx(xn::ObjectModel, L"spine/hero.skel", kSetAlways);
    EXPECT_FALSE(idle.HasModelFiles());
    EXPECT_FALSE(idle.HasOutfitModel());
}

// The mirrored bit is part of a sprite value's identity, so setting it is a
// change the store keeps and tells the listeners about.
TEST_F(WrapperTest, UpdateSpritesSetsAndClearsTheMirroredBit) {
    TSAnimation walk(Make(m_root, eAnimations, "walk"));
    TSpriteList sprites(3);
    // Just one sprite gets the alpha bit, so the check below can tell whether changing the
    // mirrored bit disturbs its neighbours.
    sprites[1].SetAlpha(true);
    walk.SetSprites(xn::AnimationSprites, sprites, kSetAlways);
    // The order matters: clearing the bit shows something only after the first round has set it.
    for (bool mirrored : {true, false}) {
        walk.UpdateSprites(mirrored);
        TSpriteList stored;
        // The count has to be right before stored[1] is read, so a wrong one ends the test here.
        ASSERT_EQ(walk.GetSprites(xn::AnimationSprites, stored), 3);
        for (const TSprite& sprite : stored)
            EXPECT_EQ(sprite.GetFlag2(), mirrored);
        EXPECT_TRUE(stored[1].HasAlpha()) << "other bits stay";
    }
}

TEST(ActionCommandSets, BlockCommands) {
    for (int command : {69, 79, 84, 92, 95, 103, 122, 123, 140, 160, 161, 163, 171, 177, 178})
        EXPECT_TRUE(IsBlockCommand(command)) << command;
    for (int command : {5, 6, 70, 999, 1000, 5000})
        EXPECT_FALSE(IsBlockCommand(command)) << command;
    // 5001 is registered and not the 5000 rejected above, so that check still holds if the test
    // runs again in the same process with the registration in place.
    RegisterBlockCommand(5001);
    EXPECT_TRUE(IsBlockCommand(5001));
    RegisterBlockCommand(500); // below 1000 the fixed set decides
    EXPECT_FALSE(IsBlockCommand(500));
}

TEST(ActionCommandSets, NoArgExecutionTypes) {
    for (int type : {1, 2, 7, 13, 15, 16, 18, 19, 20, 22, 24, 26, 28, 34, 35, 36})
        EXPECT_TRUE(IsNoArgExecutionType(type)) << type;
    // 0 and 37 lie just outside the accepted range of 1 to 36. The other values are gaps inside
    // it.
    for (int type : {0, 3, 17, 21, 33, 37})
        EXPECT_FALSE(IsNoArgExecutionType(type)) << type;
}
