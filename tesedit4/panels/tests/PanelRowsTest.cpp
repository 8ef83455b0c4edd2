// The panels whose label-and-field grids fill one row after another: laid
// out, no two visible components of one container cover each other, so
// every label stands beside its own field, and rows and the controls of a
// row read in the order they were made.

#include "PanelFixture.h"

#include "data/schema/GameXmlIds.h"

#include "panels/ButtonPanels.h"
#include "panels/CharacterPanels.h"
#include "panels/CommentSetPanels.h"
#include "panels/DialogPanels.h"
#include "panels/EditorActionArea.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorAreaAction.h"
#include "panels/EditorCondition.h"
#include "ui/toolkit/Container.h"
#include "window/TesControl.h"
#include "window/TesEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Drawn(const Component* c) {
    return c->IsVisible() && c->GetRect().width > 0 && c->GetRect().height > 0;
}

// "first / second" for each pair of visible siblings that overlap, through
// every container of the tree.
void CollectOverlaps(Container* container, const std::string& path, std::string& found) {
    const std::vector<Component*>& children = container->GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (!Drawn(children[i])) continue;
        for (size_t j = i + 1; j < children.size(); ++j)
            if (Drawn(children[j]) && Overlap(children[i]->GetRect(), children[j]->GetRect()))
                found += path + ": child " + std::to_string(i) + " covers child " + std::to_string(j) + "\n";
        if (auto* inner = dynamic_cast<Container*>(children[i]))
            CollectOverlaps(inner, path + "/" + std::to_string(i), found);
    }
}

struct PanelCase {
    const char* name;
    std::function<Container*()> make;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelRowsTest : public PanelTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelRowsTest, NoTwoVisibleComponentsOfAContainerCoverEachOther) {
    Container* panel = Place(GetParam().make());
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
                      PanelCase{"CommentSetEntry", [] { return new EditorCommentSetEntry(); }}),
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

} // namespace
