// Running interfaces with their buttons and items: which items fill the
// slots at a scroll position and how the position is kept within the items,
// where an item's picture goes, which button a point hits, where an
// interface holds a point, the first active command, fades and button
// visibility, and buttons added while the game runs.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TButton.h"
#include "game/objects/TItem.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THInterface.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"
#include "render/tests/PictureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {


// Corners run round the box from the top left, and the far ones lie at x + width and y + height:
// Box(200, 16, 16, 16) gives (200,16), (216,16), (216,32), (200,32).
TPointList Box(int32_t x, int32_t y, int32_t width, int32_t height) {
    return TPointList{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

// The entity must carry an RColor, as the result of Find is dereferenced unchecked.
float Alpha(uint32_t entity) {
    return TEntityRegistry::Get().Find<RColor>(entity)->a;
}

class RunningInterfaces : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("interfaces.keb"));
        bar = playertest::MakeObject(Root(), eInterfaces, "Bar");
        // Set before a test constructs its THInterface, which therefore starts out visible. The
        // write is quiet because nothing is running yet that would have to hear of it.
        bar.SetBool(xn::InterfaceVisible, true, kSetQuiet);
    }
    TTessarlineGame& Root() { return *control->GetGame(); }
    // Buttons join the bar's list in the order of the calls, and the tests rely on that order when
    // they index GetButtons(). Type and polygon are written quietly, so a THInterface that already
    // runs needs a separate announced write to learn of them.
    TTesObjRef AddButton(int32_t type, const TPointList& polygon) {
        TTesObjRef button = Root().CreateObject(eButtons, bar, xn::InterfaceButtons, true);
        button.SetInt(xn::ButtonType, type, kSetQuiet);
        button.SetPoints(xn::ButtonPolygon, polygon, kSetQuiet);
        return button;
    }
    // The items belong to no other object, and only the flag makes them items. A test hands them
    // to the interface itself through SetItems.
    TObjectVector MakeItems(int32_t count) {
        TObjectVector items;
        for (int32_t i = 0; i < count; ++i) {
            TTesObjRef item = Root().CreateObject(eObjects, TTesObjRef(), -1, true);
            item.SetBool(xn::ObjectIsItem, true, kSetQuiet);
            items.push_back(item);
        }
        return items;
    }
    // Three slots side by side, then scroll-up and scroll-down buttons.
    void AddInventoryButtons() {
        // The slots start at x = 0, 40 and 80 and are 32 wide, which leaves gaps of 8 between
        // them. In GetButtons() they are 0 to 2, scroll-up is 3 and scroll-down is 4.
        for (int32_t slot = 0; slot < 3; ++slot)
            AddButton(0, Box(slot * 40, 0, 32, 32));
        AddButton(1, Box(200, 0, 16, 16));
        AddButton(2, Box(200, 16, 16, 16));
    }
    // One entry per listed item in list order, whether or not the item has a slot, so the index of
    // an entry is the index of the item.
    std::vector<bool> ShownItems(const THInterface& interface) {
        std::vector<bool> shown;
        for (const TItem* item : interface.GetItems())
            shown.push_back(item->IsActive());
        return shown;
    }
    TTesObjRef bar;
};

TEST_F(RunningInterfaces, AScrollPositionShowsTheItemsFromItInTheActiveSlots) {
    AddInventoryButtons();
    THInterface interface(bar);
    // The position is the index of the item in the first slot. With 7 items and position 5, items
    // 5 and 6 take slots 0 and 1, and slot 2 stays empty.
    bar.SetInt(xn::InterfaceItemsScrollPosition, 5, kSetQuiet);
    interface.SetItems(MakeItems(7));
    EXPECT_EQ(ShownItems(interface), (std::vector<bool>{false, false, false, false, false, true, true}));
    EXPECT_FALSE(interface.GetButtons()[4]->IsActive()) << "nothing further down";
    EXPECT_TRUE(interface.GetButtons()[3]->IsActive()) << "items above to scroll back to";
}

TEST_F(RunningInterfaces, AFilledSlotIsHitAsItsItemAndAnEmptyOneAsItself) {
    AddInventoryButtons();
    THInterface interface(bar);
    bar.SetInt(xn::InterfaceItemsScrollPosition, 5, kSetQuiet);
    interface.SetItems(MakeItems(7));
    // The three points lie in slots 0, 1 and 2, which span x = 0..32, 40..72 and 80..112. The
    // first two answer with the item they hold, the last with the button itself.
    EXPECT_EQ(interface.HitTest(wxPoint(10, 10)), int32_t(interface.GetItems()[5]->GetEntity()));
    EXPECT_EQ(interface.HitTest(wxPoint(50, 10)), int32_t(interface.GetItems()[6]->GetEntity()));
    EXPECT_EQ(interface.HitTest(wxPoint(90, 10)), int32_t(interface.GetButtons()[2]->GetEntity()));
    EXPECT_EQ(interface.GetSlotOfItem(int32_t(interface.GetItems()[6]->GetEntity())),
              int32_t(interface.GetButtons()[1]->GetEntity()));
    // Item 0 is scrolled out of view and so has no slot.
    EXPECT_EQ(interface.GetSlotOfItem(int32_t(interface.GetItems()[0]->GetEntity())), -1);
}

// A position as written and the one the interface must leave in the data. The text becomes the end
// of the test's name, so it has to be unique and made of letters and digits.
struct TScrollCase {
    const char* what;
    int32_t written;
    int32_t kept;
};

class ScrollPositions : public RunningInterfaces, public testing::WithParamInterface<TScrollCase> {};

TEST_P(ScrollPositions, AWrittenPositionIsKeptWithinTheItems) {
    AddInventoryButtons();
    THInterface interface(bar);
    interface.SetItems(MakeItems(7));
    // Written with kSetChanged so that the running interface hears of it and corrects the stored
    // value. With 7 items the last valid position is 6, so 9 becomes 6 and -3 becomes 0.
    bar.SetInt(xn::InterfaceItemsScrollPosition, GetParam().written, kSetChanged);
    EXPECT_EQ(bar.GetInt(xn::InterfaceItemsScrollPosition), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(RunningInterfaces, ScrollPositions,
                         testing::Values(TScrollCase{"PastTheEnd", 9, 6}, TScrollCase{"Negative", -3, 0},
                                         TScrollCase{"Inside", 4, 4}),
                         [](const testing::TestParamInfo<TScrollCase>& info) { return info.param.what; });

TEST_F(RunningInterfaces, NewItemsStepThePositionBackByTheScrollStep) {
    AddInventoryButtons();
    THInterface interface(bar);
    // Position 7 is one past the last of 7 items, so SetItems has to step back: 7 - 3 = 4. Both
    // values are written quietly, so the correction can only come from SetItems.
    bar.SetInt(xn::InterfaceItemsScrollPosition, 7, kSetQuiet);
    bar.SetInt(xn::InterfaceScrollStepSize, 3, kSetQuiet);
    interface.SetItems(MakeItems(7));
    EXPECT_EQ(bar.GetInt(xn::InterfaceItemsScrollPosition), 4);
    bar.SetInt(xn::InterfaceItemsScrollPosition, 7, kSetQuiet);
    // With a step of 0, stepping back would never get below the item count. The position stays at
    // 7 and the slots remain empty.
    bar.SetInt(xn::InterfaceScrollStepSize, 0, kSetQuiet);
    interface.SetItems(MakeItems(7));
    EXPECT_EQ(bar.GetInt(xn::InterfaceItemsScrollPosition), 7) << "no step: left alone";
    EXPECT_EQ(ShownItems(interface), std::vector<bool>(7, false)) << "and no slot shows an item past the end";
    // An empty list leaves no valid item index, and the position returns to 0 even though the step
    // is still 0.
    interface.SetItems(TObjectVector());
    EXPECT_EQ(bar.GetInt(xn::InterfaceItemsScrollPosition), 0);
}

// A savegame or a quiet write may hold any number.
TEST_F(RunningInterfaces, AnExtremeStoredPositionIsSteppedBackWithoutCountingAndIndexesNothing) {
    AddInventoryButtons();
    THInterface interface(bar);
    bar.SetInt(xn::InterfaceScrollStepSize, 1, kSetQuiet);
    // Going back one step at a time from here would take over two billion rounds. The result must
    // be computed instead: the first position below 7 that steps of 1 reach is 6.
    bar.SetInt(xn::InterfaceItemsScrollPosition, std::numeric_limits<int32_t>::max(), kSetQuiet);
    interface.SetItems(MakeItems(7));
    EXPECT_EQ(bar.GetInt(xn::InterfaceItemsScrollPosition), 6);
    // Adding a slot number to the maximum can overflow an int32_t, and the minimum would index
    // before the first item. Both must count as showing no item.
    for (const int32_t stored : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(stored);
        bar.SetInt(xn::InterfaceItemsScrollPosition, stored, kSetQuiet);
        // The quiet write tells the interface nothing, so the layout and the placing are run by
        // hand. Each of them has to cope with the stored number.
        interface.UpdateLayout(false);
        interface.PlaceItemsInSlots();
        EXPECT_EQ(ShownItems(interface), std::vector<bool>(7, false));
        // With no item in it, the first slot is hit as the button itself.
        EXPECT_EQ(interface.HitTest(wxPoint(10, 10)), int32_t(interface.GetButtons()[0]->GetEntity()));
        EXPECT_EQ(interface.GetSlotOfItem(int32_t(interface.GetItems()[0]->GetEntity())), -1);
    }
}

TEST_F(RunningInterfaces, WithoutSlotsNoItemShowsAndNothingFails) {
    // The bar has no buttons at all here, so there is neither a slot to fill nor a polygon to hit.
    THInterface interface(bar);
    bar.SetInt(xn::InterfaceItemsScrollPosition, 2, kSetQuiet);
    interface.SetItems(MakeItems(3));
    EXPECT_EQ(ShownItems(interface), std::vector<bool>(3, false));
    EXPECT_EQ(interface.HitTest(wxPoint(0, 0)), -1);
}

TEST_F(RunningInterfaces, ItemsStillListedKeepTheirRunningItem) {
    THInterface interface(bar);
    const TObjectVector items = MakeItems(3);
    interface.SetItems(items);
    const TItem* second = interface.GetItems()[1];
    // The second list drops items[0] and moves the others forward. The running item is matched by
    // its data object and not by its index, so the former second one must now be first.
    interface.SetItems(TObjectVector{items[1], items[2]});
    ASSERT_EQ(interface.GetItems().size(), 2u);
    // Compares addresses: an equal but newly made TItem would not do, as it would have lost the
    // state and entity of the running one.
    EXPECT_EQ(interface.GetItems()[0], second);
    EXPECT_EQ(interface.FindEntityOfObject(items[1]), int32_t(second->GetEntity()));
    EXPECT_EQ(interface.FindEntityOfObject(items[0]), -1);
}

TEST_F(RunningInterfaces, OfTwoOverlappingButtonsTheEarlierListedIsHit) {
    const TTesObjRef first = AddButton(4, Box(0, 0, 50, 50));
    AddButton(4, Box(25, 25, 50, 50));
    THInterface interface(bar);
    // The boxes cover 0..50 and 25..75 on both axes. (30,30) lies in both and goes to the first in
    // the list, while (70,70) lies only in the second.
    EXPECT_EQ(interface.HitTest(wxPoint(30, 30)), interface.FindEntityOfObject(first));
    EXPECT_EQ(interface.HitTest(wxPoint(70, 70)), int32_t(interface.GetButtons()[1]->GetEntity()));
}

TEST_F(RunningInterfaces, AButtonWithoutPolygonOrOffIsNeverHit) {
    AddButton(4, TPointList());
    TTesObjRef hidden = AddButton(4, Box(0, 0, 50, 50));
    // With no condition set, negating it switches the button off. The first expectation thus
    // covers a button without a polygon and one that is off.
    hidden.SetBool(xn::ButtonConditionNegate, true, kSetQuiet);
    THInterface interface(bar);
    EXPECT_EQ(interface.HitTest(wxPoint(10, 10)), -1);
    // Now the button is switched back on and the interface hidden, so the miss below is due to the
    // interface alone. The button's write is quiet, hence the call of UpdateLayout.
    bar.SetBool(xn::InterfaceVisible, false, kSetChanged);
    hidden.SetBool(xn::ButtonConditionNegate, false, kSetQuiet);
    interface.UpdateLayout(false);
    EXPECT_EQ(interface.HitTest(wxPoint(10, 10)), -1) << "hidden";
}

// A point on the screen and whether the interface holds it. The text ends the test's name.
struct THoldCase {
    const char* what;
    wxPoint point;
    bool held;
};

class BorderHold : public RunningInterfaces, public testing::WithParamInterface<THoldCase> {};

// Two border squares overlapping in (50..100, 50..100), the interface at
// (10, 20).
TEST_P(BorderHold, TheBorderTakesPointsByTheEvenOddRule) {
    TPointList border = Box(0, 0, 100, 100);
    // This point divides the list into two separate outlines. Without it the eight corners would
    // form one polygon.
    border.push_back(wxPoint(-10000, -10000));
    for (const wxPoint& point : Box(50, 50, 100, 100))
        border.push_back(point);
    bar.SetPoints(xn::InterfaceBorder, border, kSetQuiet);
    THInterface interface(bar);
    // Points are tested relative to this place. (85,95) becomes (75,75), which is inside both
    // squares and so, being an even count, not held. (140,150) becomes (130,130), inside only the
    // second. (161,171) becomes (151,151), just past its corner at 150.
    interface.SetPosition(wxPoint(10, 20));
    EXPECT_EQ(interface.ContainsPoint(GetParam().point), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(RunningInterfaces, BorderHold,
                         testing::Values(THoldCase{"InTheFirstSquare", {30, 40}, true},
                                         THoldCase{"InBoth", {85, 95}, false},
                                         THoldCase{"InTheSecondSquare", {140, 150}, true},
                                         THoldCase{"PastTheBorder", {161, 171}, false},
                                         THoldCase{"LeftOfThePlace", {5, 40}, false}),
                         [](const testing::TestParamInfo<THoldCase>& info) { return info.param.what; });

TEST_F(RunningInterfaces, WithoutBorderTheBackgroundPictureHoldsPointsWhileShown) {
    work.Write("bar.png", GradientPng(64, 16));
    bar.SetSprite(xn::InterfaceSprite, TSprite(wxString::FromStdString(work / "bar.png")), kSetQuiet);
    THInterface interface(bar);
    EXPECT_EQ(interface.GetWidth(), 64);
    // The far edge counts as inside: a picture 64 wide and 16 high still holds (64,16), and x = 65
    // is the first column outside.
    EXPECT_TRUE(interface.ContainsPoint(wxPoint(64, 16)));
    EXPECT_FALSE(interface.ContainsPoint(wxPoint(65, 8)));
    // Hiding and showing are each announced, and the answer must follow without a layout call in
    // between. Deactivate then ends the hold although the data still says visible.
    bar.SetBool(xn::InterfaceVisible, false, kSetChanged);
    EXPECT_FALSE(interface.ContainsPoint(wxPoint(10, 8)));
    bar.SetBool(xn::InterfaceVisible, true, kSetChanged);
    EXPECT_TRUE(interface.ContainsPoint(wxPoint(10, 8)));
    interface.Deactivate();
    EXPECT_FALSE(interface.ContainsPoint(wxPoint(10, 8)));
}

TEST_F(RunningInterfaces, WithoutStandardCommandTheFirstCommandButtonIsActive) {
    AddButton(4, Box(0, 0, 10, 10));
    // Listed second, so the test fails if the interface simply takes the first button of the list.
    const TTesObjRef take = AddButton(6, Box(10, 0, 10, 10));
    AddButton(3, Box(20, 0, 10, 10));
    THInterface interface(bar);
    // The choice is written into the bar's own data, where other code can read it, and the running
    // button is then found for that link.
    EXPECT_EQ(bar.GetLink(xn::InterfaceActiveCommand), take);
    ASSERT_NE(interface.GetActiveCommandButton(), nullptr);
    EXPECT_EQ(interface.GetActiveCommandButton()->GetDataObject(), take);
    EXPECT_TRUE(interface.GetActiveCommandButton()->ShowsActiveLook());
    EXPECT_FALSE(interface.GetButtons()[2]->ShowsActiveLook());
}

TEST_F(RunningInterfaces, WithoutCommandButtonsNoCommandIsActive) {
    AddButton(4, Box(0, 0, 10, 10));
    THInterface interface(bar);
    EXPECT_TRUE(bar.GetLink(xn::InterfaceActiveCommand).IsEmpty());
    EXPECT_EQ(interface.GetActiveCommandButton(), nullptr);
}

TEST_F(RunningInterfaces, AnImmediateVisibilityFadesButtonsAndItemsAtOnce) {
    AddButton(4, Box(0, 0, 10, 10));
    THInterface interface(bar);
    interface.SetItems(MakeItems(1));
    // The visibility is a percentage: 30 becomes an alpha of 0.3. No frame passes between the
    // write and the checks, so the buttons and items must have taken it over within the write
    // itself.
    bar.SetInt(xn::InterfaceVisibility, 30, kSetChanged);
    EXPECT_FLOAT_EQ(interface.GetAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(Alpha(interface.GetButtons()[0]->GetEntity()), 0.3f);
    EXPECT_FLOAT_EQ(Alpha(interface.GetItems()[0]->GetEntity()), 0.3f);
}

// A written visibility in percent and the alpha expected from it.
struct TVisibilityCase {
    int32_t percent;
    float alpha;
};

class ButtonVisibility : public RunningInterfaces, public testing::WithParamInterface<TVisibilityCase> {};

TEST_P(ButtonVisibility, IsClampedIntoTheAlpha) {
    TTesObjRef button = AddButton(4, Box(0, 0, 10, 10));
    // Written before the interface exists, so the first check shows that a starting button reads
    // the stored value: 50 gives 0.5. The parameter then tests the announced change.
    button.SetInt(xn::ButtonVisibility, 50, kSetQuiet);
    THInterface interface(bar);
    EXPECT_FLOAT_EQ(Alpha(interface.GetButtons()[0]->GetEntity()), 0.5f);
    TTesObjRef(button).SetInt(xn::ButtonVisibility, GetParam().percent, kSetChanged);
    EXPECT_FLOAT_EQ(Alpha(interface.GetButtons()[0]->GetEntity()), GetParam().alpha);
}

// Above 100 ends at 1.0 and below 0 at 0.0. The value inside the range shows that it is scaled and
// not just clamped.
INSTANTIATE_TEST_SUITE_P(RunningInterfaces, ButtonVisibility,
                         testing::Values(TVisibilityCase{150, 1.0f}, TVisibilityCase{-20, 0.0f},
                                         TVisibilityCase{40, 0.4f}));

TEST_F(RunningInterfaces, AButtonOfAnotherTypeAddedWhileRunningBecomesAnActionArea) {
    AddButton(3, Box(0, 0, 10, 10));
    THInterface interface(bar);
    // The button runs from its creation on; its polygon follows.
    TTesObjRef added = AddButton(3, TPointList());
    // The button already runs with an empty polygon, which cannot be hit. The announced write is
    // what gives it a shape at (20..30, 0..10).
    added.SetPoints(xn::ButtonPolygon, Box(20, 0, 10, 10), kSetChanged);
    EXPECT_EQ(interface.GetButtons().size(), 2u);
    EXPECT_NE(interface.FindEntityOfObject(added), -1);
    EXPECT_EQ(interface.HitTest(wxPoint(25, 5)), interface.FindEntityOfObject(added));
}

TEST_F(RunningInterfaces, AnItemIsDrawnCentredOnItsPlace) {
    work.Write("key.png", GradientPng(64, 32));
    TTesObjRef sprite = Root().CreateObject(eSprites, TTesObjRef(), -1, true);
    sprite.SetSprite(xn::SpriteSprite, TSprite(wxString::FromStdString(work / "key.png")), kSetQuiet);
    TTesObjRef key = MakeItems(1)[0];
    // Linked before the TItem is made, so the item has its picture when its position is set.
    key.SetLink(xn::ObjectSprite, sprite, false);
    TItem item(key, true);
    item.SetPosition(wxPoint(100, 100));
    // The picture is 64 by 32, so its top left lies half of that before the place: 100 - 32 = 68
    // and 100 - 16 = 84. The middle of the right edge is 100 + 32 = 132.
    EXPECT_EQ(item.GetPicture().GetPosition(), wxPoint(68, 84));
    EXPECT_EQ(item.GetRightMidPoint(), wxPoint(132, 100));
}

// The pass keeps the buttons' hit boxes between frames: each kind of change
// that moves, reshapes or switches a button is followed, once the frame's
// transform step has run where the change moves the button on the screen.
TEST_F(RunningInterfaces, HitsFollowMovesReshapesAndSwitchesOfKeptButtons) {
    AddInventoryButtons();
    const TTesObjRef door = AddButton(4, Box(120, 0, 20, 20));
    THInterface interface(bar);
    interface.SetItems(MakeItems(4));
    const int32_t doorEntity = interface.FindEntityOfObject(door);
    // Sets the position and writes the entity's own transform by hand. Matrix and inverse are
    // written together, as the two must describe the same move. The entities below the interface
    // follow only when PropagateEntityTransforms runs.
    const auto moveTo = [&](const wxPoint& at) {
        interface.SetPosition(at);
        RTransform* own = TEntityRegistry::Get().Find<RTransform>(interface.GetEntity());
        Matrix3Translation(own->matrix.data(), float(at.x), float(at.y));
        Matrix3Translation(own->inverse.data(), float(-at.x), float(-at.y));
    };
    PropagateEntityTransforms();
    interface.PlaceItemsInSlots();
    // A first hit before any change, so that the later ones find boxes that are already kept and
    // would show a stale one.
    EXPECT_EQ(interface.HitTest(wxPoint(130, 10)), doorEntity);
    moveTo(wxPoint(0, 100));
    PropagateEntityTransforms();
    EXPECT_EQ(interface.HitTest(wxPoint(130, 110)), doorEntity) << "the interface moved";
    // The former place must miss as well; a box added at the new place without dropping the old
    // one would fail here.
    EXPECT_EQ(interface.HitTest(wxPoint(130, 10)), -1);
    // The door's polygon spans x = 120..140, and the offset moves it to 170..190. The interface
    // still lies 100 down, which puts (180,110) inside.
    TTesObjRef(door).SetPoint(xn::ButtonOffset, wxPoint(50, 0), kSetChanged);
    PropagateEntityTransforms();
    EXPECT_EQ(interface.HitTest(wxPoint(180, 110)), doorEntity) << "the button moved";
    // The new polygon spans x = 120..180 and with the offset 170..230, so 225 is inside only after
    // the growth. Only the shape changes, so no transform step is needed first.
    TTesObjRef(door).SetPoints(xn::ButtonPolygon, Box(120, 0, 60, 20), kSetChanged);
    EXPECT_EQ(interface.HitTest(wxPoint(225, 110)), doorEntity) << "the button grew";
    TTesObjRef(door).SetBool(xn::ButtonConditionNegate, true, kSetChanged);
    interface.UpdateLayout(false);
    EXPECT_EQ(interface.HitTest(wxPoint(225, 110)), -1) << "the button is off";
    const TItem& third = *interface.GetItems()[2];
    // The third slot starts at x = 80 and is 32 wide, so its centre is (96,16). The place is
    // relative to the interface, whose move down by 100 does not show in it.
    EXPECT_EQ(third.GetPosition(), wxPoint(96, 16)) << "centred on the third slot";
    // From position 1 on, item 2 belongs to slot 1, whose centre is 40 + 16 = 56. On the screen
    // that slot is hit at y = 110.
    bar.SetInt(xn::InterfaceItemsScrollPosition, 1, kSetChanged);
    interface.PlaceItemsInSlots();
    EXPECT_EQ(third.GetPosition(), wxPoint(56, 16)) << "scrolled into the second slot";
    EXPECT_EQ(interface.HitTest(wxPoint(50, 110)), int32_t(third.GetEntity()));
}

// The interface whose buttons the script below leaves at the first one.
TTesObjRef& ScriptedInterface() {
    // A function called from Lua receives only the Lua state, so the test passes the interface
    // through this static reference.
    static TTesObjRef interface;
    return interface;
}

int KeepTheFirstButton(lua_State*) {
    // The links are first copied into a vector of their own, so deleting the objects does not
    // disturb the loop over them. The interface is told of the change once all of them are gone.
    TObjectVector buttons;
    ScriptedInterface().GetLinks(xn::InterfaceButtons, 1, buttons);
    for (size_t i = 1; i < buttons.size(); ++i)
        buttons[i].DeleteObject();
    ScriptedInterface().NotifyChanged(xn::InterfaceButtons);
    // The count of results left for the Lua caller.
    return 0;
}

// A script run by a button's animation start removes the buttons after it
// while the layout walks them: they leave at once and are deleted after the
// walk; the layout goes on without them.
TEST_F(RunningInterfaces, ButtonsRemovedByAScriptDuringTheLayoutLeaveSafely) {
    // The environment has to exist before a function can be registered in it, and the registration
    // comes before any call from onStarted.
    ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
    lua_register(EngineLuaState(), "keepTheFirstButton", KeepTheFirstButton);
    ASSERT_TRUE(RunLuaString("function onStarted(animation) keepTheFirstButton() end"));
    TTesObjRef animation = playertest::MakeObject(Root(), eAnimations, "Blink");
    animation.SetSprites(xn::AnimationSprites, TSpriteList{TSprite(wxString(L"a.png"))}, kSetQuiet);
    animation.SetInt(xn::AnimationPause, 100, kSetQuiet);
    for (int32_t i = 0; i < 3; ++i) {
        TTesObjRef button = AddButton(4, Box(i * 20, 0, 10, 10));
        // All buttons start switched off, so that constructing the interface does not yet start
        // the animation. Only the first one has the animation, which places the removal at the
        // start of the walk.
        button.SetBool(xn::ButtonConditionNegate, true, kSetQuiet);
        if (i == 0) button.SetLink(xn::ButtonAnimation, animation, false);
    }
    THInterface interface(bar);
    ScriptedInterface() = bar;
    SetAnimationStartedHandler("onStarted");
    TObjectVector objects;
    bar.GetLinks(xn::InterfaceButtons, 1, objects);
    // Quiet writes switch the buttons on in the data only. The single UpdateLayout below then
    // meets all three as changed, and starting the first one's animation removes the other two
    // before their turn.
    for (TTesObjRef& object : objects)
        object.SetBool(xn::ButtonConditionNegate, false, kSetQuiet);
    interface.UpdateLayout(false);
    SetAnimationStartedHandler("");
    // The reference is static and would otherwise keep naming this test's bar after the test has
    // ended.
    ScriptedInterface() = TTesObjRef();
    ASSERT_EQ(interface.GetButtons().size(), 1u);
    EXPECT_TRUE(interface.GetButtons()[0]->IsActive());
    EXPECT_EQ(interface.HitTest(wxPoint(25, 5)), -1);
    // The animations go before the Lua state that their start handler ran in is closed.
    DeleteAllAnimations();
    CloseLuaState();
}

// Behaviours that, in their update, detach a behaviour (themselves or
// another) or attach a new one, as a script may.
class Reshaping : public InterfaceBehaviour {
public:
    Reshaping(std::string name, std::vector<InterfaceBehaviour*>& list, std::string& calls)
        : m_name(std::move(name)), m_list(list), m_calls(calls) {}
    // Writes its name first, so the collected string shows who was called and in what order, even
    // for a behaviour that removes itself afterwards.
    void Update(float) override {
        m_calls += m_name;
        if (detach != nullptr) {
            // The behaviour must be in the list, as erasing at end() is undefined. It leaves the
            // list before its reference is released, so the list never holds a pointer to a
            // behaviour that is already gone.
            m_list.erase(std::find(m_list.begin(), m_list.end(), detach));
            detach->Release();
            detach = nullptr;
        }
        if (attach) {
            // The new behaviour goes to the end of the list being walked, which may move the
            // vector's storage. An iterator held over this call would be invalid. The flag is
            // cleared so that it happens once.
            m_list.push_back(new Reshaping("+", m_list, m_calls));
            attach = false;
        }
    }
    InterfaceBehaviour* detach = nullptr;
    bool attach = false;

private:
    std::string m_name;
    std::vector<InterfaceBehaviour*>& m_list;
    std::string& m_calls;
};

TEST_F(RunningInterfaces, BehavioursDetachedOrAttachedDuringTheUpdateWalkAreWalkedSafely) {
    THInterface interface(bar);
    std::vector<InterfaceBehaviour*>& list = interface.GetBehaviours();
    std::string calls;
    auto* first = new Reshaping("a", list, calls);
    auto* second = new Reshaping("b", list, calls);
    auto* third = new Reshaping("c", list, calls);
    list = {first, second, third};
    // The walk starts with a, b, c. The first one removes b and appends "+", and the third then
    // removes itself, which leaves a and "+". The first walk must give "ac" and the second "a+".
    first->detach = second;
    first->attach = true;
    third->detach = third;
    interface.UpdateHook(0.02f);
    EXPECT_EQ(calls, "ac") << "the detached one is not called, the attached one not yet";
    calls.clear();
    interface.UpdateHook(0.02f);
    EXPECT_EQ(calls, "a+");
}

// Behaviours that count their Render calls; draws tells whether Render is
// their own, as a script class's adapter tells it.
template <class Behaviour> class Drawing : public Behaviour {
public:
    explicit Drawing(bool draws) : m_draws(draws) {}
    // A fixed answer, chosen by the test, that decides whether adding the behaviour marks its
    // owner's entity for drawing.
    bool DrawsItself() const override { return m_draws; }
    void Render() override { ++renders; }
    int renders = 0;

private:
    bool m_draws;
};

// The interface's and a button's behaviours with a Render of their own are
// called as the interface draws, the button's though it has no pictures;
// one that keeps the default leaves its owner's entity unmarked.
TEST_F(RunningInterfaces, BehavioursWithTheirOwnRenderDrawWithTheInterface) {
    AddButton(6, Box(0, 0, 10, 10));
    THInterface interface(bar);
    ASSERT_EQ(interface.GetButtons().size(), 1u);
    TButton& button = *interface.GetButtons()[0];
    TEntityRegistry& registry = TEntityRegistry::Get();
    // Added first and alone, so the missing mark can be checked before the second behaviour sets
    // it on the same entity.
    auto* quiet = new Drawing<InterfaceBehaviour>(false);
    interface.AddBehaviour(quiet);
    EXPECT_EQ(registry.Find<RObjBehRender>(interface.GetEntity()), nullptr) << "no Render of its own";
    auto* panel = new Drawing<InterfaceBehaviour>(true);
    interface.AddBehaviour(panel);
    auto* own = new Drawing<ButtonBehaviour>(true);
    button.AddBehaviour(own);
    EXPECT_NE(registry.Find<RObjBehRender>(interface.GetEntity()), nullptr);
    EXPECT_NE(registry.Find<RObjBehRender>(button.GetEntity()), nullptr);
    // The button has to be active here, so that the count below speaks about drawing and not about
    // a button that is switched off.
    ASSERT_NE(registry.Find<EActive>(button.GetEntity()), nullptr);
    interface.Draw();
    // Exactly one call for one Draw: a behaviour reached both directly and through the draw pass
    // would count two.
    EXPECT_EQ(panel->renders, 1);
    EXPECT_EQ(own->renders, 1) << "the button's, in the draw pass";
}

} // namespace
