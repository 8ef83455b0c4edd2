// The list panel's tools: their states when fresh, from the flags of a
// filter and from the list's selection, and the search button's box.

#include "ObjectListFixture.h"

#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/Toolbar.h"

namespace {

// Checks the panel's toolbar by reading the enabled state of five tools as one vector, so that an
// unexpected change in one shows up beside the others. SetFilter sets the states from its flags,
// and a later selection change in the inner list sets them anew. The search tests drive the box
// through its listeners and read the result from the list's count of visible rows.
class ObjectListPanelTest : public ObjectListTest {
protected:
    TesObjectList* panel = nullptr;

    void SetUp() override {
        ObjectListTest::SetUp();
        panel = new TesObjectList;
        panel->SetRect({0, 0, 300, 500});
        root->AddChild(panel);
    }

    // add, delete, up, down, search
    std::vector<bool> Enabled() const {
        std::vector<bool> states;
        for (int32_t id : {panel->addTool, panel->deleteTool, panel->moveUpTool, panel->moveDownTool, panel->searchTool})
            states.push_back(panel->GetToolbar()->GetTool(id)->IsEnabled());
        return states;
    }
};

TEST_F(ObjectListPanelTest, ToolsFollowTheFlagsUntilTheNextSelection) {
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(panel->GetToolbar()->GetTools().size(), 5u);
    EXPECT_FALSE(panel->GetHeader()->IsVisible());
    EXPECT_FALSE(panel->GetSearchBox()->IsVisible());
    // A null filter is refused, and the refusal leaves the tools as they were.
    EXPECT_FALSE(panel->SetFilter(nullptr, 1, L""));
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, true}));
    const auto scenes = Filter("\\eScenes");
    // With empty flags both move tools are on while add and delete stay off.
    ASSERT_TRUE(panel->SetFilter(scenes.get(), 1, L""));
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, true, true, true}));
    const auto objects = Filter("\\eScenes\\VSceneObjects\\eObjects");
    // These flags turn the move tools off, until the selection below switches all four editing
    // tools on.
    ASSERT_TRUE(panel->SetFilter(objects.get(), 1, Object(eScenes, 0), L"ARCDM"));
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, true}));
    panel->GetListCtrl()->SelectItem(1, true);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, true, true}));
    panel->AddSortTool();
    panel->GetListCtrl()->ClearSelection();
    // The handler is called directly, so the panel works out its tools for the now empty
    // selection, which leaves nothing to sort.
    panel->GetListCtrl()->OnSelectionChanged({});
    EXPECT_FALSE(panel->GetToolbar()->GetTool(panel->sortTool)->IsEnabled());
    // Compared by address: the panel hands out the list's own context, not a copy, and has none at
    // index 1.
    EXPECT_EQ(panel->GetSelectionContext(0), &panel->GetListCtrl()->GetSelectionContext());
    EXPECT_EQ(panel->GetSelectionContext(1), nullptr);
}

TEST_F(ObjectListPanelTest, TheSearchButtonShowsThenHidesTheBoxAndClearsTheSearch) {
    const auto objects = Filter("\\eScenes\\VSceneObjects\\eObjects");
    ASSERT_TRUE(panel->SetFilter(objects.get(), 1, Object(eScenes, 0), L""));
    panel->ToggleSearch();
    ASSERT_TRUE(panel->GetSearchBox()->IsVisible());
    panel->GetSearchBox()->SetText("kite");
    // The listeners are run by hand, as an edit in the box would run them. One of the six rows
    // matches.
    for (const auto& listener : panel->GetSearchBox()->changeListeners)
        listener();
    EXPECT_EQ(panel->GetListCtrl()->GetCount(true), 1u);
    // Hiding the box must also drop its search, or five rows would stay hidden with nothing on
    // screen to explain it.
    panel->ToggleSearch();
    EXPECT_FALSE(panel->GetSearchBox()->IsVisible());
    EXPECT_EQ(panel->GetListCtrl()->GetSearchText(), "");
    EXPECT_EQ(panel->GetListCtrl()->GetCount(true), 6u);
}

} // namespace
