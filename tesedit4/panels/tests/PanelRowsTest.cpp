// The panels whose label-and-field grids fill one row after another: laid
// out, no two visible components of one container cover each other, so
// every label stands beside its own field, and rows and the controls of a
// row read in the order they were made; on a page as narrow as a small
// screen's, every control of the Game page's rows stays inside its column.

#include "PanelFixture.h"

#include "../../../engine/ui/toolkit/tests/ComponentOverlaps.h"

#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "panels/ButtonPanels.h"
#include "panels/CharacterPanels.h"
#include "panels/CommentSetPanels.h"
#include "panels/DialogPanels.h"
#include "panels/DlgWaypointsTool.h"
#include "panels/EditorActionArea.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorAnimationProperties.h"
#include "panels/EditorAreaAction.h"
#include "panels/EditorCharacterProperties.h"
#include "panels/EditorCondition.h"
#include "panels/EditorFontProperties.h"
#include "panels/EditorGameInformation.h"
#include "panels/EditorGameProperties.h"
#include "panels/EditorInterfaceProperties.h"
#include "panels/EditorMouseProperties.h"
#include "panels/EditorObjectEffects.h"
#include "panels/EditorObjectProperties.h"
#include "panels/EditorOutfitProperties.h"
#include "panels/EditorSceneProperties.h"
#include "panels/EditorValue.h"
#include "panels/ExplorerPanels.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ScrollBar.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesControl.h"
#include "window/TesDirectionCtrl.h"
#include "window/TesEditor.h"
#include "window/TesFaderCtrl.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

struct PanelCase {
    const char* name;
    std::function<Container*()> make;
    float width = 800; // the panels of a whole page's width need it to spread their grids
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelRowsTest : public PanelTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelRowsTest, NoTwoVisibleComponentsOfAContainerCoverEachOther) {
    Container* panel = Place(GetParam().make());
    panel->SetRect({0, 0, GetParam().width, 500});
    panel->Layout();
    panel->UpdateSize();
    std::string found;
    CollectOverlaps(panel, GetParam().name, found);
    EXPECT_EQ(found, "");
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelRowsTest,
    ::testing::Values(PanelCase{"Button", [] { return new EditorButtonProperties(); }},
                      PanelCase{"Command", [] { return new EditorCommandProperties(); }},
                      PanelCase{"DialogPart", [] { return new EditorDialogPartProperties(); }},
                      PanelCase{"DialogArea", [] { return new EditorDialogArea(); }},
                      PanelCase{"Action", [] { return new EditorActionProperties("Interface"); }},
                      PanelCase{"ActionPart", [] { return new EditorActionPartProperties(); }},
                      PanelCase{"AreaAction", [] { return new EditorAreaAction(); }},
                      PanelCase{"ActionArea", [] { return new EditorActionArea(); }},
                      PanelCase{"Condition", [] { return new EditorCondition(false); }},
                      PanelCase{"CommentSet", [] { return new EditorCommentSet(); }},
                      PanelCase{"CommentSetEntry", [] { return new EditorCommentSetEntry(); }},
                      PanelCase{"CommandGroup", [] { return new EditorCommandGroup(); }},
                      PanelCase{"CharacterInterfaces", [] { return new EditorCharacterInterfaces(); }},
                      PanelCase{"Dialog", [] { return new EditorDialogProperties(); }},
                      PanelCase{"WaypointsTool", [] { return new DlgWaypointsTool(); }},
                      PanelCase{"Animation", [] { return new EditorAnimationProperties(); }},
                      PanelCase{"Character", [] { return new EditorCharacterProperties(); }},
                      PanelCase{"ConditionAcross", [] { return new EditorCondition(true); }},
                      PanelCase{"Font", [] { return new EditorFontProperties(); }, 1600},
                      PanelCase{"GameInfo", [] { return new EditorGameInfo(); }},
                      PanelCase{"GameOverview", [] { return new EditorGameOverview(); }},
                      PanelCase{"Game", [] { return new EditorGameProperties(); }},
                      PanelCase{"Interface", [] { return new EditorInterfaceProperties(); }},
                      PanelCase{"Mouse", [] { return new EditorMouseProperties(); }},
                      PanelCase{"ObjectEffects", [] { return new EditorObjectEffects(); }},
                      PanelCase{"Object", [] { return new EditorObjectProperties(false); }},
                      PanelCase{"ObjectName", [] { return new EditorObjectProperties(true); }},
                      PanelCase{"Outfit", [] { return new EditorOutfitProperties(); }},
                      PanelCase{"Scene", [] { return new EditorSceneProperties(false); }},
                      PanelCase{"SceneFlag", [] { return new EditorSceneProperties(true); }},
                      PanelCase{"Value", [] { return new EditorValue(); }},
                      PanelCase{"ExplorerBool", [] { return new PanelBool(); }},
                      PanelCase{"ExplorerInteger", [] { return new PanelInteger(); }},
                      PanelCase{"ExplorerText", [] { return new PanelText("Text"); }},
                      PanelCase{"ExplorerPath", [] { return new PanelPath(); }},
                      PanelCase{"ExplorerPoint", [] { return new PanelPoint(); }},
                      PanelCase{"ExplorerRect", [] { return new PanelRect(); }},
                      PanelCase{"ExplorerLink", [] { return new PanelLink(); }},
                      PanelCase{"ExplorerLinks", [] { return new PanelLinks(); }},
                      PanelCase{"ExplorerObject", [] { return new PanelObject(); }},
                      PanelCase{"ExplorerTable", [] { return new PanelTable(); }}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// The panel's bounds of the first control registered for each field.
std::vector<UiRect> FieldRects(const TesEditor& panel, std::initializer_list<int32_t> fields) {
    std::vector<UiRect> rects;
    for (int32_t field : fields)
        for (TesControl* control : panel.GetControls())
            if (control->fieldId == field) {
                rects.push_back(control->widget->GetRect());
                break;
            }
    return rects;
}

// Each rectangle starts right of (across) or below (down) the one before.
bool InReadingOrder(const std::vector<UiRect>& rects, bool across) {
    for (size_t i = 1; i < rects.size(); ++i)
        if (across ? rects[i].x < rects[i - 1].x + rects[i - 1].width : rects[i].y < rects[i - 1].y + rects[i - 1].height)
            return false;
    return true;
}

using PanelOrderTest = PanelTest;

TEST_F(PanelOrderTest, RowsAndTheControlsOfARowReadInTheOrderTheyWereMade) {
    auto* button = Place(new EditorButtonProperties());
    auto* part = Place(new EditorDialogPartProperties());
    auto* command = Place(new EditorCommandProperties());
    for (Container* panel : std::initializer_list<Container*>{button, part, command}) {
        panel->Layout();
        panel->UpdateSize();
    }
    const struct {
        const char* what;
        std::vector<UiRect> rects;
        bool across;
    } cases[] = {
        {"button rows", FieldRects(*button, {xn::ButtonType, xn::ButtonCondition, xn::ButtonValue, xn::ButtonAnimation}),
         false},
        {"button condition row", FieldRects(*button, {xn::ButtonCondition, xn::ButtonConditionNegate}), true},
        {"button value row", FieldRects(*button, {xn::ButtonValue, xn::ButtonValueOperator, xn::ButtonValueInt}), true},
        {"command rows",
         FieldRects(*command, {xn::ButtonName, xn::ButtonCursor, xn::ButtonDraggable, xn::ButtonUse,
                               xn::ButtonCommandType, xn::ButtonConjunction}),
         false},
        {"dialog part columns", FieldRects(*part, {xn::DialogPartText, xn::DialogPartCondition}), true},
        {"dialog part left column",
         FieldRects(*part, {xn::DialogPartText, xn::DialogPartAnswerText, xn::DialogPartUseAltText}), false},
        {"dialog part right column",
         FieldRects(*part, {xn::DialogPartCondition, xn::DialogPartConditionNegate, xn::DialogPartValue,
                            xn::DialogPartAction, xn::DialogPartLinkedAction, xn::DialogPartReturn,
                            xn::DialogPartRemove}),
         false},
        {"dialog part value row",
         FieldRects(*part, {xn::DialogPartValue, xn::DialogPartValueOperator, xn::DialogPartValueInt}), true},
    };
    for (const auto& c : cases) EXPECT_TRUE(InReadingOrder(c.rects, c.across)) << c.what;
}

TEST_F(PanelOrderTest, ACombinedConditionsListStandsAboveItsOperatorRow) {
    for (bool across : {false, true}) {
        auto* condition = Place(new EditorCondition(across));
        condition->Layout();
        condition->UpdateSize();
        const std::vector<UiRect> rects = {condition->GetConditions()->GetRect(), condition->GetOperatorAnd()->GetRect()};
        EXPECT_TRUE(InReadingOrder(rects, false)) << (across ? "list across" : "list down");
    }
}

TEST_F(PanelOrderTest, AnActionPartsIntegerRowShowsItsControlsInTheOrderTheyWereMade) {
    auto* part = Place(new EditorActionPartProperties());
    const EditorActionPartProperties::IntRow& row = part->GetIntRow(0);
    const std::vector<Component*> made = {row.spin1, row.spin2, row.check, row.fader, row.combo, row.direction};
    row.label->SetVisible(true);
    for (Component* c : made) c->SetVisible(true);
    part->Layout();
    part->UpdateSize();
    std::vector<UiRect> rects;
    for (Component* c : made) rects.push_back(c->GetRect());
    EXPECT_TRUE(InReadingOrder(rects, true));
}

// Where the component lies on the root.
UiRect RootRect(Component& c) {
    int32_t x = 0, y = 0;
    c.LocalToScreen(x, y, false);
    return {float(x), float(y), c.width, c.height};
}

// Each visible control of the tree (a container's parts, its buttons among
// them, one by one) that is not wholly inside the column's visible width,
// or that a click on its middle, where the column shows it, misses. A
// button whose picture the test's skin lacks has no size, yet its place
// tells whether its row passed the edge.
void CollectOutside(Container& root, Container& tree, const UiRect& column, std::string& found) {
    for (Component* c : tree.GetChildren()) {
        if (!c->IsVisible()) continue;
        if (auto* inner = dynamic_cast<Container*>(c); inner != nullptr && !inner->GetChildren().empty()) {
            CollectOutside(root, *inner, column, found);
            continue;
        }
        const UiRect r = RootRect(*c);
        if (r.x < column.x || r.x + r.width > column.x + column.width) {
            found += DescribeRect(r) + " passes the column " + DescribeRect(column) + "\n";
            continue;
        }
        const float midY = r.y + r.height / 2;
        if (!DrawnComponent(c) || midY < column.y || midY >= column.y + column.height) continue;
        // A disabled part (a link's text) leaves the click to its control.
        const Component* target = c->IsEnabled() ? c : c->GetParent();
        if (root.FindComponentAt(r.x + r.width / 2, midY) != target)
            found += DescribeRect(r) + " is not hit at its middle\n";
    }
}

// On a screen 1024 wide the Game page's three columns are narrower than
// their widest label and value: a row's buttons passed the column's edge and
// no click reached them. As wide as the page gets on each screen, every
// control of every row lies inside its column and answers a click.
TEST_F(PanelOrderTest, EveryControlOfTheGamePagesRowsLiesInsideItsColumn) {
    for (float width : {1024.0f, 1366.0f, 1920.0f}) {
        SCOPED_TRACE(width);
        auto* page = Place(new EditorGameProperties());
        page->SetRect({0, 0, width, 540});
        page->Layout();
        page->UpdateSize();
        std::string found;
        for (Component* c : page->GetChildren()) {
            auto* pane = dynamic_cast<ScrollPane*>(c);
            if (pane == nullptr || pane->GetChild() == nullptr) continue;
            UiRect column = pane->GetRect();
            if (pane->IsVerticalShown()) column.width -= pane->GetVerticalBar()->width;
            if (pane->IsHorizontalShown()) column.height -= pane->GetHorizontalBar()->height;
            if (auto* content = dynamic_cast<Container*>(pane->GetChild()))
                CollectOutside(*root, *content, column, found);
        }
        EXPECT_EQ(found, "");
        root->RemoveChild(page);
        delete page;
    }
}

// A wide window leaves the Game page's columns at most 500 wide, so that a
// label and its value stay close.
TEST_F(PanelOrderTest, AtNineteenTwentyTheGamePagesColumnsStayFiveHundredWide) {
    auto* page = Place(new EditorGameProperties());
    page->SetRect({0, 0, 1920, 540});
    page->Layout();
    page->UpdateSize();
    int columns = 0;
    for (Component* c : page->GetChildren()) {
        auto* pane = dynamic_cast<ScrollPane*>(c);
        if (pane == nullptr) continue;
        ++columns;
        EXPECT_LE(pane->GetRect().width, 500.0f);
        EXPECT_GT(pane->GetRect().width, 300.0f);
    }
    EXPECT_EQ(columns, 3);
    root->RemoveChild(page);
    delete page;
}

} // namespace
