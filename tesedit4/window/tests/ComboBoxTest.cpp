// The combo box: keys at the ends, the wheel left to the panel, the popup's
// opening, closing, keys and placement, and a selection that always names an
// item.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/ComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a ComboBox into the test root at 100, 100 and records what its selection and close handlers
// report. Key hands an event straight to the box, while ClickBox and SendToRoot go through the
// root, which is how an open popup gets its input. SetSelection, SetStringSelection and the append
// calls change the box silently, whereas Select, the arrow keys and a choice in the popup run the
// handlers, so the tests read the chosen list to tell the two apart.
class ComboBoxTest : public WidgetTest {
protected:
    ComboBox* box = nullptr;
    std::vector<int32_t> chosen;
    int closes = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        box = Placed(new ComboBox, 100, 100, 150, 24);
        root->AddChild(box);
        box->selectionHandlers.push_back([this](int32_t index) { chosen.push_back(index); });
        box->closeHandlers.push_back([this] { ++closes; });
    }

    void Fill(int n) {
        for (int i = 0; i < n; ++i)
            box->Append("item" + std::to_string(i));
    }

    // Returns whether the box took the key, which is a separate matter from whether the selection
    // moved.
    bool Key(int32_t key) {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        return box->ProcessEvent(&event);
    }

    static Event KeyEvent(int32_t key) {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        return event;
    }

    // A press on the box the way the window delivers it: through the root.
    void ClickBox() {
        // Ten pixels inside the box's corner, taken from its current position because the
        // placement test moves the box between clicks.
        const int32_t x = int32_t(box->x) + 10, y = int32_t(box->y) + 10;
        SendToRoot(PointerEvent(kEventMove, x, y));
        SendToRoot(PointerEvent(kEventLeftDown, x, y));
        SendToRoot(PointerEvent(kEventLeftUp, x, y));
        // Drawn once after the click, so that whatever the box does while drawing is done before
        // the caller looks at the popup.
        box->Draw();
    }
};

// At either end the key is still taken (true) although nothing moves. From item 2 of 0 to 2, Down
// reports nothing and Up then reports 1.
TEST_F(ComboBoxTest, UpOnTheFirstAndDownOnTheLastRunNoHandler) {
    Fill(3);
    EXPECT_TRUE(Key(kKeyUp));
    box->SetSelection(2);
    EXPECT_TRUE(Key(kKeyDown));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(Key(kKeyUp));
    EXPECT_EQ(chosen, std::vector<int32_t>{1});
    box->SetSelection(-1);
    Key(kKeyDown);
    EXPECT_EQ(box->GetSelection(), -1) << "Down with no selection does nothing";
}

// Item 0 of two is selected, so a wheel step down would have somewhere to go. The unchanged
// selection and the false results together show that the box leaves the event to others.
TEST_F(ComboBoxTest, TheWheelIsLeftToTheSurroundingPanel) {
    Fill(2);
    Event up = PointerEvent(kEventWheelUp, 5, 5);
    up.amount = 1;
    Event down = PointerEvent(kEventWheelDown, 5, 5);
    EXPECT_FALSE(box->ProcessEvent(&up));
    EXPECT_FALSE(box->ProcessEvent(&down));
    EXPECT_EQ(box->GetSelection(), 0);
}

TEST_F(ComboBoxTest, AppendSelectsTheFirstItemSilentlyAppendStringsSelectsNothing) {
    box->AppendStrings({"a", "b"});
    EXPECT_EQ(box->GetSelection(), -1);
    box->Clear();
    box->Append("a");
    EXPECT_EQ(box->GetSelection(), 0);
    EXPECT_TRUE(chosen.empty());
}

// The last match wins: "same" stands at 1 and 3, and 3 is selected. A text that is not found keeps
// the current selection instead of clearing it.
TEST_F(ComboBoxTest, SetStringSelectionOfTwoEqualTextsSelectsTheSecond) {
    box->AppendStrings({"x", "same", "y", "same"});
    box->SetStringSelection("same");
    EXPECT_EQ(box->GetSelection(), 3);
    box->SetStringSelection("missing");
    EXPECT_EQ(box->GetSelection(), 3);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ComboBoxTest, TheSelectionNeverPointsPastTheItems) {
    struct Case {
        const char* name;
        int32_t selected;
        int32_t deleted;
        int32_t expected;
    };
    // Deleting item 0 while 2 is selected moves the index to 1, which is still "c". Deleting the
    // selected item 1 keeps the index, which now names "c". Deleting the selected last item steps
    // back to "b", and index 7 changes nothing.
    const Case cases[] = {
        {"the selected last item", 2, 2, 1},
        {"an item before the selection", 2, 0, 1},
        {"an item after the selection", 0, 1, 0},
        {"the selected middle item", 1, 1, 1},
        {"an index past the end", 1, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->Clear();
        box->AppendStrings({"a", "b", "c"});
        box->SetSelection(c.selected);
        // Copied before the deletion, because the item it is read from may be gone afterwards.
        const std::string before = box->GetSelectedItem()->text;
        box->Delete(c.deleted);
        EXPECT_EQ(box->GetSelection(), c.expected);
        ASSERT_NE(box->GetSelectedItem(), nullptr);
        // Only when another item was deleted must the selection keep naming the same text.
        if (c.deleted != c.selected) EXPECT_EQ(box->GetSelectedItem()->text, before);
    }
    box->Clear();
    // Append selects the only item by itself, so deleting it must leave no selection and a null
    // selected item.
    box->Append("only");
    box->Delete(0);
    EXPECT_EQ(box->GetSelection(), -1);
    EXPECT_EQ(box->GetSelectedItem(), nullptr);
    box->AppendStrings({"a", "b"});
    box->SetSelection(5);
    EXPECT_EQ(box->GetSelection(), -1) << "an index outside the items clears the selection";
    EXPECT_EQ(box->GetSelectedItem(), nullptr);
}

TEST_F(ComboBoxTest, SelectOutsideTheItemsRunsNothing) {
    Fill(2);
    box->Select(2);
    box->Select(-1);
    EXPECT_TRUE(chosen.empty());
    box->Select(1);
    EXPECT_EQ(chosen, std::vector<int32_t>{1});
}

// The second press lands on the box while its popup is open. It must count as the closing click
// only; if the same click also opened the popup again, the list could not be closed from the box.
TEST_F(ComboBoxTest, AClickWhileOpenClosesWithoutReopeningAndTheNextOpensAgain) {
    Fill(3);
    ClickBox();
    ASSERT_TRUE(box->IsPopupShown());
    ClickBox();
    EXPECT_FALSE(box->IsPopupShown());
    ClickBox();
    EXPECT_TRUE(box->IsPopupShown());
}

TEST_F(ComboBoxTest, ChoosingAnItemSelectsItRunsTheHandlersAndCloses) {
    Fill(3);
    ClickBox();
    ASSERT_TRUE(box->IsPopupShown());
    const UiRect pane = box->GetPopupPane()->GetRect();
    const int32_t rowH = box->GetPopupList()->RowHeight();
    // Aims at the middle of the third row in root coordinates: with a row height of 20 that is 50
    // below the pane's top. The half row keeps the point inside the row even if the pane has a
    // small border.
    const int32_t x = int32_t(pane.x) + 10, y = int32_t(pane.y) + 2 * rowH + rowH / 2;
    SendToRoot(PointerEvent(kEventMove, x, y));
    SendToRoot(PointerEvent(kEventLeftDown, x, y));
    SendToRoot(PointerEvent(kEventLeftUp, x, y));
    EXPECT_EQ(box->GetSelection(), 2);
    EXPECT_EQ(chosen, std::vector<int32_t>{2});
    EXPECT_FALSE(box->IsPopupShown());
    EXPECT_EQ(closes, 1);
}

// Keys reach the open popup through the root, the way the window sends
// them: the arrows only move the highlight, Return chooses it once.
TEST_F(ComboBoxTest, TheArrowsBrowseTheOpenListAndReturnChooses) {
    struct Case {
        const char* name;
        int32_t shown; // the box's selection when it opens
        std::vector<int32_t> keys;
        int32_t result;
    };
    // With no selection the first Down lands on 0 and the second on 1. From 3 one Down gives 4.
    // From 2 the keys go to 1, 0 and back to 1.
    const Case cases[] = {
        {"a value none of the items hold starts at the first", -1, {kKeyDown, kKeyDown}, 1},
        {"from the shown item", 3, {kKeyDown}, 4},
        {"up and down again", 2, {kKeyUp, kKeyUp, kKeyDown}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->Clear();
        Fill(6);
        // Needed after Fill, whose first Append selects item 0. It runs no handler, and the
        // records are cleared next so that each case counts from zero.
        box->SetSelection(c.shown);
        chosen.clear();
        closes = 0;
        ClickBox();
        ASSERT_TRUE(box->IsPopupShown());
        for (int32_t key : c.keys) {
            SendToRoot(KeyEvent(key));
            EXPECT_TRUE(box->IsPopupShown()) << "an arrow closed the popup";
        }
        EXPECT_TRUE(chosen.empty()) << "an arrow chose";
        SendToRoot(KeyEvent(kKeyEnter));
        EXPECT_FALSE(box->IsPopupShown());
        EXPECT_EQ(box->GetSelection(), c.result);
        EXPECT_EQ(chosen, std::vector<int32_t>{c.result});
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(ComboBoxTest, TheMoreRoomySideTakesThePopup) {
    Fill(40);
    const int32_t rowH = box->GetPopupList()->RowHeight();
    // The expected heights below are built from the row height, so a zero would make them
    // meaningless.
    ASSERT_GT(rowH, 0);
    struct Case {
        const char* name;
        float boxY;
        int items;
        bool above;
    };
    const Case cases[] = {
        {"a list that fits opens below", 100, 3, false},
        {"near the bottom with more room above", 520, 40, true},
        {"near the top with more room below", 60, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->Clear();
        Fill(c.items);
        box->y = c.boxY;
        ClickBox();
        ASSERT_TRUE(box->IsPopupShown());
        const UiRect pane = box->GetPopupPane()->GetRect();
        // The height the whole list would like: its rows plus 10. With rows of 20, 3 items want 70
        // and 40 items want 810.
        const float listHeight = float(c.items * rowH + 10);
        if (c.above) {
            EXPECT_FLOAT_EQ(pane.y + pane.height, c.boxY);
            // Above the box the pane ends at the box's top and leaves 30 free at the top of the
            // window. For a box at 520 and a wanted height of 810 it gets 490 and spans 30 to 520.
            EXPECT_FLOAT_EQ(pane.height, std::min(listHeight, c.boxY - 30));
        } else {
            // Below, the pane starts at the box's lower edge (100 + 24 = 124 in the first case)
            // and must end inside the root, however long the list is.
            EXPECT_FLOAT_EQ(pane.y, c.boxY + box->height);
            EXPECT_LE(pane.y + pane.height, root->height);
        }
        // Closes the popup for the next case, whose opening click would otherwise close it.
        ClickBox();
        ASSERT_FALSE(box->IsPopupShown());
    }
}

} // namespace
