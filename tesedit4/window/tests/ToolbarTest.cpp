// The tool bar: radio runs and their groups, clicks on radio, toggle and
// plain tools, CheckTool leaving a group with two checked tools, the bar's
// scaled thickness and lookups of what is not a tool.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Label.h"
#include "window/Toolbar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture with a 600 by 35 horizontal bar under the test root and a log, `ran`, of the tool ids
// whose click handlers were called, in call order.
class ToolbarTest : public WidgetTest {
protected:
    Toolbar* bar = nullptr;
    std::vector<int32_t> ran;

    void SetUp() override {
        WidgetTest::SetUp();
        bar = Placed(new Toolbar(false, "toolbar"), 0, 0, 600, 35);
        root->AddChild(bar);
    }

    // Returns the id that AddTool gave and appends a handler that logs it. The lambda captures the
    // id by value, so the log stays right after this function returns.
    int32_t Add(ToolbarType kind) {
        const int32_t id = bar->AddTool(kind, "", "", "tip", 0, false);
        bar->Handlers(id).push_back([this, id] { ran.push_back(id); });
        return id;
    }

    // Calls the tool's click handlers directly instead of sending a pointer event, so position and
    // hit testing play no part in these tests.
    void Click(int32_t id) {
        for (const auto& handler : bar->GetTool(id)->clickHandlers)
            handler();
    }

    std::vector<bool> Checked() const {
        std::vector<bool> states;
        for (const ToolEntry& tool : bar->GetTools())
            states.push_back(bar->IsToolChecked(tool.id));
        return states;
    }
};

TEST_F(ToolbarTest, RadioRunsFormGroupsWhoseFirstToolStartsChecked) {
    Add(kToolRadio);
    Add(kToolRadio);
    bar->AddSeparator();
    Add(kToolRadio);
    Add(kToolToggle);
    Add(kToolRadio);
    std::vector<int32_t> groups;
    for (const ToolEntry& tool : bar->GetTools())
        groups.push_back(tool.group);
    // The first two radio tools share group 1. The separator ends that run, so the next radio
    // opens group 2; the toggle has no group (-1) and ends the run again, which gives the last
    // radio group 3. The separator itself adds no entry to GetTools.
    EXPECT_EQ(groups, (std::vector<int32_t>{1, 1, 2, -1, 3}));
    EXPECT_EQ(Checked(), (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(ToolbarTest, AControlBetweenRadioToolsKeepsTheirGroup) {
    Add(kToolRadio);
    bar->AddControl(new Label("x"), 0, -1);
    Add(kToolRadio);
    // The label takes no entry and no id among the tools, so index 1 and id 1 both mean the second
    // radio tool.
    EXPECT_EQ(bar->GetTools()[1].group, 1);
    EXPECT_FALSE(bar->IsToolChecked(1));
}

TEST_F(ToolbarTest, OnlyAnUncheckedRadioToolRunsAndTakesTheGroupsCheck) {
    const int32_t a = Add(kToolRadio);
    const int32_t b = Add(kToolRadio);
    Click(a);
    EXPECT_TRUE(ran.empty()) << "the checked tool stays as it is";
    Click(b);
    EXPECT_EQ(ran, std::vector<int32_t>{b});
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true}));
}

TEST_F(ToolbarTest, AToggleClickedTwiceRunsTwiceAndEndsUnchecked) {
    const int32_t t = Add(kToolToggle);
    Click(t);
    EXPECT_TRUE(bar->IsToolChecked(t));
    Click(t);
    EXPECT_EQ(ran, (std::vector<int32_t>{t, t}));
    EXPECT_FALSE(bar->IsToolChecked(t));
}

TEST_F(ToolbarTest, APlainButtonRunsOnEveryClickAndStaysUnchecked) {
    const int32_t b = Add(kToolButton);
    Click(b);
    Click(b);
    EXPECT_EQ(ran, (std::vector<int32_t>{b, b}));
    EXPECT_FALSE(bar->IsToolChecked(b));
}

TEST_F(ToolbarTest, CheckToolRunsNothingAndTheNextClickLeavesOneChecked) {
    Add(kToolRadio);
    const int32_t b = Add(kToolRadio);
    const int32_t c = Add(kToolRadio);
    bar->CheckTool(b, true);
    EXPECT_TRUE(ran.empty());
    // The first radio is checked because it opens the group, and CheckTool adds b without clearing
    // it.
    EXPECT_EQ(Checked(), (std::vector<bool>{true, true, false}));
    // A real click clears the whole group, not just one earlier tool, so both checks go.
    Click(c);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
}

TEST_F(ToolbarTest, TheBarIsThirtyFivePixelsThickAtTheUiScale) {
    SetUiScale(1.5f);
    Toolbar horizontal(false, "toolbar");
    Toolbar vertical(true, "toolbar");
    // 35 units times the scale of 1.5 gives 52.5.
    EXPECT_FLOAT_EQ(horizontal.GetMinSize().height, 52.5f);
    EXPECT_FLOAT_EQ(vertical.GetMinSize().width, 52.5f);
}

TEST_F(ToolbarTest, LookupsOfWhatIsNoToolAnswerEmpty) {
    const int32_t t = Add(kToolButton);
    Label other("x");
    EXPECT_EQ(bar->FindToolId(&other), -1);
    EXPECT_EQ(bar->FindToolId(bar->GetTool(t)), t);
    // The bar holds one tool here, so 9 is an id that was never given out.
    EXPECT_EQ(bar->GetTool(9), nullptr);
    EXPECT_FALSE(bar->IsToolChecked(9));
    EXPECT_TRUE(bar->Handlers(9).empty());
    EXPECT_FALSE(bar->EnableCheck(-1));
    // This call has no result to check: it passes by leaving the bar unharmed for an unknown id.
    bar->EnableTool(9, false);
    bar->ShowTool(t, false);
    EXPECT_FALSE(bar->GetTool(t)->IsVisible());
    bar->EnableTool(t, false);
    EXPECT_FALSE(bar->GetTool(t)->IsEnabled());
}

TEST_F(ToolbarTest, LayoutWaitsUntilTheOwnerEnablesIt) {
    const int32_t t = Add(kToolButton);
    // The rectangle is a marker: any arrangement by the bar would move the tool off x = 5.
    bar->GetTool(t)->SetRect({5, 5, 1, 1});
    bar->Layout();
    EXPECT_EQ(bar->GetTool(t)->x, 5) << "no arrangement before EnableLayout";
}

} // namespace
