/*
 * Checks how the graphics tool panel passes its controls' input on to a tool. A recording tool
 * turns the calls it gets into text lines, so a test can compare both content and order with one
 * vector. The tests fire a control's first registered handler by hand, after setting whatever
 * state that handler reads back. They cover a panel with no tool, one with a tool attached, and
 * one destroyed while attached.
 */
#include "PanelFixture.h"

#include "datalayer/EditorTranslation.h"
#include "panels/EditorGraphicsTool.h"
#include "panels/IGraphicsToolLink.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/CheckListBox.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what the panel asks of its tool.
class RecordingTool : public IGraphicsToolLink {
public:
    std::vector<std::string> calls;
    EditorGraphicsTool* panel = nullptr;

    void SetToolEditor(EditorGraphicsTool* p) override {
        panel = p;
        // Null is recorded apart from a real panel, because the detach test looks for exactly that
        // call.
        calls.push_back(p == nullptr ? "SetToolEditor(null)" : "SetToolEditor");
    }
    void SetSpritesMode(int32_t mode) override { calls.push_back("SetSpritesMode " + std::to_string(mode)); }
    void SetEntryShown(int32_t row, bool shown) override {
        calls.push_back("SetEntryShown " + std::to_string(row) + (shown ? " on" : " off"));
    }
    void SelectEntry(int32_t row) override { calls.push_back("SelectEntry " + std::to_string(row)); }
    void SetObjectVisibility(int32_t percent) override { calls.push_back("SetObjectVisibility " + std::to_string(percent)); }
    void SetVisibilityAll(int32_t percent) override { calls.push_back("SetVisibilityAll " + std::to_string(percent)); }
    void SetConditionsMode(int32_t mode) override { calls.push_back("SetConditionsMode " + std::to_string(mode)); }
    void SetConditionState(int32_t row, bool truth) override {
        calls.push_back("SetConditionState " + std::to_string(row) + (truth ? " on" : " off"));
    }
    void SetEntryPosition(const wxPoint& at) override {
        calls.push_back("SetEntryPosition " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
};

class GraphicsToolPanel : public PanelTest {
protected:
    std::unique_ptr<Container> holder = std::make_unique<Container>("");
    std::unique_ptr<EditorGraphicsTool> panel;
    RecordingTool tool;

    void SetUp() override {
        PanelTest::SetUp();
        auto* row = new AlignSizer(0);
        holder->SetSizer(row);
        panel = std::make_unique<EditorGraphicsTool>(row);
    }
    void TearDown() override {
        // The panel goes first: its destructor still calls the attached tool, and it was built on
        // the holder's sizer. Left to member destruction, the tool, declared last, would die
        // before the panel.
        panel.reset();
        holder.reset();
        PanelTest::TearDown();
    }
};

TEST_F(GraphicsToolPanel, WithoutAToolTheSpinnersChangeOnlyTheirLabels) {
    panel->allVisibility->valueHandlers.front()(40);
    EXPECT_EQ(panel->allVisibilityValue->GetText(), EditorGraphicsTool::VisibilityText(40));
    panel->objectVisibility->valueHandlers.front()(70);
    EXPECT_EQ(panel->objectVisibilityValue->GetText(), EditorGraphicsTool::VisibilityText(70));
    EXPECT_TRUE(tool.calls.empty());
    EXPECT_FALSE(panel->objectVisibility->IsEnabled());
    EXPECT_FALSE(panel->valueSpinner->IsVisible());
    // The value stays -1 although the field's text is blank, so number and text are checked
    // separately.
    EXPECT_EQ(panel->positionX->GetValue(), -1);
    // No layer chosen: no position to read or type, where they showed -1.
    for (Spinner* field : {panel->positionX, panel->positionY}) {
        EXPECT_EQ(field->GetText(), "");
        EXPECT_FALSE(field->IsEnabled());
    }
}

TEST_F(GraphicsToolPanel, EveryControlGoesToTheAttachedTool) {
    panel->SetTool(&tool);
    panel->entries->AddCheckItem("a");
    panel->entries->AddCheckItem("b");
    panel->entries->SetChecked(1, true);
    // The handler gets just the row; the "on" in the expected call comes from the check state set
    // on the line before. Row 0 of the conditions is left unchecked and so reports "off".
    panel->entries->checkToggledHandlers.front()(1);
    panel->conditions->AddCheckItem("c");
    panel->conditions->checkToggledHandlers.front()(0);
    panel->entries->SetSelection(1);
    // The argument is 0 but "SelectEntry 1" is expected: the row is taken from the list's
    // selection, not from the handler's value.
    panel->entries->selectionHandlers.front()(0);
    panel->allVisibility->valueHandlers.front()(30);
    // A chosen layer's position fills both fields, as the tool does.
    panel->positionX->SetValue(12);
    panel->positionY->SetValue(-1);
    // Again the argument 0 is not used. Both fields are read, giving "12,-1", and setting them
    // beforehand records no call.
    panel->positionY->valueHandlers.front()(0);
    EXPECT_EQ(tool.calls, (std::vector<std::string>{"SetEntryShown 1 on", "SetConditionState 0 off", "SelectEntry 1",
                                                    "SetVisibilityAll 30", "SetEntryPosition 12,-1"}));
}

TEST_F(GraphicsToolPanel, APanelThatGoesDetachesItsTool) {
    panel->SetTool(&tool);
    panel.reset();
    EXPECT_EQ(tool.calls, std::vector<std::string>{"SetToolEditor(null)"});
}

} // namespace
