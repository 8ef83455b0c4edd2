// The small panels over the frame: the button and command panels' enabling
// rules and the operator's stored index, the command group's candidates,
// the condition panel's rows by kind, the area action's trigger and its
// action editor, and the action area's list.

#include "PanelFixture.h"

#include "data/schema/GameTables.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/ButtonPanels.h"
#include "panels/CharacterPanels.h"
#include "panels/EditorActionArea.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorAreaAction.h"
#include "panels/EditorCondition.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesLinkComboBox.h"
#include "window/TesLinksCtrl.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"

#include <gtest/gtest.h>

namespace {

using SmallPanelsTest = PanelTest;

// One button goes through a chain of edits while SetObject runs only once, so the panel has to
// follow each change of the data by itself. With type 3 and the values tried here, the
// own-character box is enabled for uses 0 and 1 but not 2, and the conjunction for command types 1
// and 2 but not 0.
TEST_F(SmallPanelsTest, TheOwnCharacterBoxAndTheConjunctionFollowUseAndType) {
    TTesObjRef button = Make(eButtons, "Look");
    button.SetInt(xn::ButtonType, 3, kSetAlways);
    button.SetInt(xn::ButtonUse, 2, kSetAlways);
    button.SetInt(xn::ButtonCommandType, 0, kSetAlways);
    auto* panel = Place(new EditorCommandProperties);
    panel->SetObject(button);
    EXPECT_FALSE(panel->GetOwnCharacter()->enabledWanted);
    EXPECT_FALSE(panel->GetConjunction()->enabledWanted);
    EXPECT_TRUE(panel->GetName()->enabledWanted);
    struct Case {
        const char* field;
        int32_t value;
        bool ownCharacter;
        bool conjunction;
    };
    // Each row changes one field and keeps what the earlier rows left. The fourth leaves use 0 and
    // command type 2, so use 2 in the fifth turns off only the own-character box; the last changes
    // just the type to 5, and both go off.
    const Case cases[] = {{"ButtonUse", 1, true, false},         {"ButtonUse", 0, true, false},
                          {"ButtonCommandType", 1, true, true},  {"ButtonCommandType", 2, true, true},
                          {"ButtonUse", 2, false, true},         {"ButtonType", 5, false, false}};
    for (const Case& c : cases) {
        Set(button, c.field, std::to_string(c.value));
        EXPECT_EQ(panel->GetOwnCharacter()->enabledWanted, c.ownCharacter) << c.field << " " << c.value;
        EXPECT_EQ(panel->GetConjunction()->enabledWanted, c.conjunction) << c.field << " " << c.value;
    }
    // No command: none of its rows.
    EXPECT_FALSE(panel->GetName()->enabledWanted);
    for (TesRadioButton* radio : panel->GetUseRadios()) EXPECT_FALSE(radio->enabledWanted);
}

// The negate box depends on whether a condition is linked, not on the stored negate flag. The
// second half checks that the operator box stores its selection index unchanged.
TEST_F(SmallPanelsTest, ALinkedConditionEnablesItsNegateBoxAndTheOperatorStoresItsIndex) {
    const TTesObjRef button = Make(eButtons, "Open");
    const TTesObjRef condition = Make(eConditions, "DoorLocked");
    auto* panel = Place(new EditorButtonProperties);
    panel->SetObject(button);
    EXPECT_FALSE(panel->GetNegate()->enabledWanted);
    Set(button, "ButtonCondition", "'" + FormatIdPairUtf8(condition.GetRef()) + "'");
    EXPECT_TRUE(panel->GetNegate()->enabledWanted);
    Set(button, "ButtonConditionNegate", "true");
    // The link is cleared by running the command string directly instead of the Set helper, so the
    // test dispatches the link events itself before it looks at the box again.
    ASSERT_TRUE(ExecuteCommandString(
        wxString::FromStdString("clearValue(VButtonCondition,'" + FormatIdPairUtf8(button.GetRef()) + "')"), nullptr,
        0, L""));
    DispatchLinkEvents();
    EXPECT_FALSE(panel->GetNegate()->enabledWanted);
    // Clearing the condition only disables the box; the flag set above stays true in the data.
    EXPECT_TRUE(button.GetBool(xn::ButtonConditionNegate));
    TesComboBox* op = panel->GetOperator();
    ASSERT_EQ(op->GetCount(), 6);
    op->SetSelection(3);
    op->ApplyToData();
    EXPECT_EQ(button.GetInt(xn::ButtonValueOperator), 3);
    // The stored number is a position in the item list, so index 3 has to remain the "<" entry:
    // reordering the items would change the meaning of operators already stored.
    EXPECT_EQ(op->GetItem(3)->text, "<");
}

// All three buttons belong to the same interface. Look with type 3 is offered, while Scroll with
// type 1 and the edited group itself with type 5 are not.
TEST_F(SmallPanelsTest, OnlyCommandButtonsAreGroupCandidates) {
    const TTesObjRef ui = Child(eInterfaces, Game(), xn::GameInterfaces, "Main");
    TTesObjRef look = Child(eButtons, ui, xn::InterfaceButtons, "Look");
    TTesObjRef scroll = Child(eButtons, ui, xn::InterfaceButtons, "Scroll");
    TTesObjRef group = Child(eButtons, ui, xn::InterfaceButtons, "Group");
    look.SetInt(xn::ButtonType, 3, kSetAlways);
    scroll.SetInt(xn::ButtonType, 1, kSetAlways);
    group.SetInt(xn::ButtonType, 5, kSetAlways);
    auto* panel = Place(new EditorCommandGroup);
    panel->SetObject(group);
    EXPECT_EQ(panel->GetCommands()->GetCandidates(), (std::vector<TObjectId>{look.GetRef()}));
}

// Follows one condition from combined to variable while the panel keeps showing it. The combined
// values are stored beforehand, so the later checks can tell hidden rows from erased data.
TEST_F(SmallPanelsTest, AVariableConditionHidesTheCombinedRowsAndKeepsTheirData) {
    TTesObjRef condition = Make(eConditions, "Ready");
    condition.SetBool(xn::ConditionIsVariable, false, kSetAlways);
    condition.SetInt(xn::ConditionOperator, 1, kSetAlways);
    condition.SetBool(xn::ConditionReturnNegate, true, kSetAlways);
    auto* panel = Place(new EditorCondition(false));
    panel->SetObject(condition);
    EXPECT_EQ(panel->GetHeading()->GetText(), "Ready");
    EXPECT_TRUE(panel->GetOperatorOr()->IsSelected());
    EXPECT_FALSE(panel->GetOperatorAnd()->IsSelected());
    EXPECT_TRUE(panel->GetConditions()->IsVisible());
    EXPECT_FALSE(panel->GetValueTrue()->IsVisible());
    Set(condition, "ConditionIsVariable", "true");
    EXPECT_FALSE(panel->GetConditions()->IsVisible());
    EXPECT_FALSE(panel->GetOperatorOr()->IsVisible());
    EXPECT_FALSE(panel->GetNegate()->IsVisible());
    EXPECT_TRUE(panel->GetValueTrue()->IsVisible());
    EXPECT_TRUE(panel->GetValueTrue()->enabledWanted);
    // Hiding the rows must not write anything: the operator and the negate flag have to be there
    // still if the condition is switched back to a combined one.
    EXPECT_EQ(condition.GetInt(xn::ConditionOperator), 1);
    EXPECT_TRUE(condition.GetBool(xn::ConditionReturnNegate));
    // A stored operator other than 0 or 1 checks neither radio.
    Set(condition, "ConditionOperator", "4");
    // The condition is still a variable one, so the Or radio is hidden at this point, yet the
    // selection keeps following the data.
    EXPECT_FALSE(panel->GetOperatorOr()->IsSelected());
    EXPECT_FALSE(panel->GetOperatorAnd()->IsSelected());
}

TEST_F(SmallPanelsTest, TheAreaActionsTriggerWritesTheBoolAndItsActionFeedsTheEditor) {
    const TTesObjRef area = Make(eActionAreas, "Gate");
    const TTesObjRef withAction = Child(eAreaActions, area, xn::ActionAreaActions, "enter");
    const TTesObjRef action = Child(eActions, withAction, xn::AreaActionAction, "");
    const TTesObjRef bare = data->CreateObject(eAreaActions, area, xn::ActionAreaActions, false);
    auto* panel = Place(new EditorAreaAction);
    panel->SetObject(withAction);
    EXPECT_EQ(panel->GetActionEditor()->GetObject(), action);
    // Each radio is selected and then applied by hand. The first pair stores true and the second
    // stores false in the same field, so the second check proves that the earlier value was
    // overwritten.
    panel->GetExecuteAlways()->SetSelected(true);
    panel->GetExecuteAlways()->ApplyToData();
    EXPECT_TRUE(withAction.GetBool(xn::AreaActionExecuteAlways));
    panel->GetExecuteOnScene()->SetSelected(true);
    panel->GetExecuteOnScene()->ApplyToData();
    EXPECT_FALSE(withAction.GetBool(xn::AreaActionExecuteAlways));
    panel->SetObject(bare);
    // The expected object is read from the link itself, so the check holds whether or not the new
    // area action came with an action of its own. An editor that kept the former action would fail
    // it.
    EXPECT_EQ(panel->GetActionEditor()->GetObject(), bare.GetLink(xn::AreaActionAction));
    // An empty reference has to travel on to the nested editor, which would otherwise still edit
    // the action of the object shown before.
    panel->SetObject(TTesObjRef());
    EXPECT_TRUE(panel->GetActionEditor()->GetObject().IsEmpty());
}

// Two areas own area actions, so the list has to filter by owner: gate shows enter and leave in
// the order they were created, while drink belongs to well and must not appear.
TEST_F(SmallPanelsTest, TheActionAreaListsExactlyItsAreaActions) {
    const TTesObjRef gate = Make(eActionAreas, "Gate");
    const TTesObjRef well = Make(eActionAreas, "Well");
    const TTesObjRef enter = Child(eAreaActions, gate, xn::ActionAreaActions, "enter");
    const TTesObjRef leave = Child(eAreaActions, gate, xn::ActionAreaActions, "leave");
    Child(eAreaActions, well, xn::ActionAreaActions, "drink");
    auto* panel = Place(new EditorActionArea);
    panel->SetObject(gate);
    TesObjListCtrl* list = panel->GetList()->GetListCtrl();
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->GetObjectAt(0), enter);
    EXPECT_EQ(list->GetObjectAt(1), leave);
    // Selecting a row drives the nested panel, which is read only after the link events have been
    // dispatched.
    list->SelectObject(leave);
    DispatchLinkEvents();
    EXPECT_EQ(panel->GetAreaActionPanel()->GetObject(), leave);
    panel->SetObject(TTesObjRef());
    DispatchLinkEvents();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_TRUE(panel->GetAreaActionPanel()->GetObject().IsEmpty());
}

} // namespace

namespace {

TEST_F(SmallPanelsTest, EveryInterfaceIsACharacterInterfaceCandidate) {
    const TTesObjRef main = Child(eInterfaces, Game(), xn::GameInterfaces, "Main");
    // An interface outside the game's list counts too.
    const TTesObjRef inventory = Make(eInterfaces, "Inventory");
    auto* panel = Place(new EditorCharacterInterfaces);
    panel->SetObject(Make(eCharacters, "Robin"));
    EXPECT_EQ(panel->GetInterfaces()->GetCandidates(), (std::vector<TObjectId>{main.GetRef(), inventory.GetRef()}));
}

TEST_F(SmallPanelsTest, TheDialogAreasSpacingStaysWithinItsRange) {
    const TTesObjRef robin = Make(eCharacters, "Robin");
    auto* panel = Place(new EditorDialogArea);
    panel->SetObject(robin);
    TesSpinCtrl* space = panel->GetVerticalSpace();
    EXPECT_EQ(space->GetMinimum(), 0);
    EXPECT_EQ(space->GetMaximum(), 100);
    // 150 lies above the maximum and -5 below the minimum. Only the range of the stored number is
    // checked, so a control that clamps and one that refuses the entry would both pass.
    for (const int32_t typed : {150, -5}) {
        space->SetValue(typed);
        space->ApplyToData();
        const int32_t stored = robin.GetInt(xn::CharacterDialogVerticalSpace);
        EXPECT_GE(stored, 0) << typed;
        EXPECT_LE(stored, 100) << typed;
    }
}

} // namespace
