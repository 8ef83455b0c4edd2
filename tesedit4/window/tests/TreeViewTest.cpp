// The tree view: row hits (top-level rows answer over their text line
// only), the below flag, scrolling the selection into view, keyboard moves
// onto the hidden root, dragging one row onto another, renaming in place,
// and which rows a scrolled drawing lays out after rows fold or hide.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "text/GLCharBuffer.h"
#include "ui/toolkit/TextBox.h"
#include "window/TreeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture with an empty tree 300 wide and 400 high whose rows have 4 pixels of padding above and
// below. Tests reach the tree through its own ProcessEvent, not through the root, so the events
// meet no other widget on the way.
class TreeViewTest : public WidgetTest {
protected:
    TreeView* tree = nullptr;
    int32_t rowH = 0;
    int selectionChanges = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        SkinWithFont("treeviewitem { padding: 4px; }");
        tree = Placed(new TreeView, 0, 0, 300, 400);
        root->AddChild(tree);
        tree->DeleteAllItems();
        tree->Layout();
        rowH = tree->GetRowHeight();
        // Counts every selection change from here on. A test that cares takes the count before its
        // own steps and compares the difference, since its setup may select something too.
        tree->onSelectionChanged.push_back([this] { ++selectionChanges; });
    }

    TreeItem* Top(const std::string& text) { return tree->AppendItem(tree->GetRoot(), text, -1, nullptr); }

    bool Pointer(int32_t type, int32_t x, int32_t y) {
        Event event = PointerEvent(type, x, y);
        return tree->ProcessEvent(&event);
    }

    bool Key(int32_t type, int32_t key) {
        Event event(type, nullptr);
        event.key = key;
        return tree->ProcessEvent(&event);
    }
};

TEST_F(TreeViewTest, RowHeightIsTheLineWithBothPaddings) {
    EXPECT_EQ(rowH, lineHeight + 8);
}

TEST_F(TreeViewTest, TopLevelRowsAnswerOverTheirTextLineOnlyDeeperRowsOverTheWholeRow) {
    TreeItem* a = Top("A");
    TreeItem* a1 = tree->AppendItem(a, "A1", -1, nullptr);
    tree->Expand(a, false);
    // HitTest takes only a y position. With a line of 16 pixels a row is 24 high, so y = 15 lies
    // on A's text line and y = 17 in the rest of A's row, where a top-level row gives no answer.
    EXPECT_EQ(tree->HitTest(lineHeight - 1), a);
    EXPECT_EQ(tree->HitTest(lineHeight + 1), nullptr) << "below the text line of a top-level row";
    EXPECT_EQ(tree->HitTest(rowH + lineHeight + 1), a1) << "the same place in a row of depth 1";
    tree->Select(a);
    // y is again in the part of A's row past the text line, so the press counts as one on empty
    // ground.
    Pointer(kEventLeftDown, 200, lineHeight + 2);
    EXPECT_EQ(tree->GetSelection(), nullptr) << "the press hit nothing and cleared the selection";
    Pointer(kEventLeftUp, 200, lineHeight + 2);
}

TEST_F(TreeViewTest, TheBelowFlagTurnsOnPastHalfTheTextLine) {
    Top("A");
    // Starts as true so that the first check proves HitTest writes the flag also when the answer
    // is no.
    bool below = true;
    ASSERT_NE(tree->HitTest(lineHeight / 2, &below), nullptr);
    EXPECT_FALSE(below);
    // The middle itself still counts as the upper half: with a line of 16 pixels, 8 is not below
    // and 9 is.
    ASSERT_NE(tree->HitTest(lineHeight / 2 + 1, &below), nullptr);
    EXPECT_TRUE(below);
}

TEST_F(TreeViewTest, EnsureVisibleScrollsTheSelectedRowIntoTheView) {
    ItemStyle& style = tree->GetItemStyle();
    style.paddingTop = 2;
    // Makes each row exactly 20 pixels whatever the font: 2 + lineHeight + (18 - lineHeight). The
    // offsets expected further down rest on this.
    style.paddingBottom = float(20 - lineHeight - 2);
    ASSERT_EQ(tree->GetRowHeight(), 20);
    std::vector<TreeItem*> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(Top("row " + std::to_string(i)));
    // A view of 100 pixels shows five rows of the twenty.
    tree->height = 100;
    struct Step {
        int row;
        int32_t offset;
    };
    // Each step starts from the offset the one before it left. Row 10 spans 200 to 220, so its
    // bottom meets the view's bottom at 100 - 220 = -120. Going up to row 2, at 40 to 60, stops at
    // -20, which leaves row 1 in view above it. Row 0 ends at 0, as there is nothing above it to
    // show.
    const Step steps[] = {{10, -120}, {2, -20}, {0, 0}};
    for (const Step& step : steps) {
        tree->Select(rows[size_t(step.row)]);
        tree->EnsureVisible();
        EXPECT_EQ(tree->childOffsetY, step.offset) << "row " << step.row;
    }
}

TEST_F(TreeViewTest, LeftAndUpOnATopLevelItemSelectTheHiddenRoot) {
    TreeItem* a = Top("A");
    Top("B");
    for (int32_t key : {kKeyLeft, kKeyUp}) {
        // The key before moved the selection to the root, so each round starts again from A.
        tree->Select(a);
        Key(kEventKeyDown, key);
        EXPECT_EQ(tree->GetSelection(), tree->GetRoot()) << "key " << key;
    }
    // The root counts as collapsed although its children are drawn as the top-level rows. Down
    // therefore finds nothing below it; the first Right just opens it and the second steps to its
    // first child.
    Key(kEventKeyDown, kKeyDown);
    EXPECT_EQ(tree->GetSelection(), tree->GetRoot()) << "a collapsed root has no row below";
    Key(kEventKeyDown, kKeyRight);
    EXPECT_TRUE(tree->GetRoot()->expanded);
    EXPECT_EQ(tree->GetSelection(), tree->GetRoot());
    Key(kEventKeyDown, kKeyRight);
    EXPECT_EQ(tree->GetSelection(), a);
}

TEST_F(TreeViewTest, DownAndUpWalkTheVisibleRows) {
    TreeItem* a = Top("A");
    TreeItem* a1 = tree->AppendItem(a, "A1", -1, nullptr);
    TreeItem* b = Top("B");
    tree->Expand(a, false);
    tree->Select(a);
    // Taken after the Select above, so that the difference counts the three key moves alone.
    const int before = selectionChanges;
    Key(kEventKeyDown, kKeyDown);
    EXPECT_EQ(tree->GetSelection(), a1);
    Key(kEventKeyDown, kKeyDown);
    EXPECT_EQ(tree->GetSelection(), b) << "after a last child, the ancestor's next sibling";
    Key(kEventKeyDown, kKeyUp);
    EXPECT_EQ(tree->GetSelection(), a1) << "the previous sibling's last visible descendant";
    EXPECT_EQ(selectionChanges - before, 3);
}

TEST_F(TreeViewTest, RightAsksTheOwnerForTheChildrenOfAnItemThatMayHaveSome) {
    TreeItem* a = Top("A");
    // The item has no children yet; this mark is what makes Right treat it as one that can open
    // and call onExpand, whose handler then supplies the child.
    tree->SetItemHasChildren(a, true);
    tree->onExpand.push_back([this](TreeItem* item) { tree->AppendItem(item, "supplied", -1, nullptr); });
    tree->Select(a);
    Key(kEventKeyDown, kKeyRight);
    EXPECT_TRUE(a->expanded);
    ASSERT_EQ(a->children.size(), 1u);
    // On an item that is already open, Right moves to its first child instead of opening it again.
    Key(kEventKeyDown, kKeyRight);
    EXPECT_EQ(tree->GetSelection(), a->children[0]);
}

// The owners keep what is open (the tree-state file): Right and Left tell
// them as the expander does, once each.
TEST_F(TreeViewTest, RightAndLeftOnAnItemWithChildrenTellTheOwnerAsTheExpanderDoes) {
    TreeItem* a = Top("A");
    tree->AppendItem(a, "A1", -1, nullptr);
    std::vector<std::string> heard;
    tree->onExpand.push_back([&](TreeItem* item) { heard.push_back("open " + item->text); });
    tree->onCollapse.push_back([&](TreeItem* item) { heard.push_back("close " + item->text); });
    tree->Select(a);
    Key(kEventKeyDown, kKeyRight);
    EXPECT_TRUE(a->expanded);
    // Selects A again so that Left is sure to close A, wherever the first key left the selection.
    tree->Select(a);
    Key(kEventKeyDown, kKeyLeft);
    EXPECT_FALSE(a->expanded);
    EXPECT_EQ(heard, (std::vector<std::string>{"open A", "close A"}));
}

TEST_F(TreeViewTest, ReleaseOnAnotherRowDropsEvenWhenTheCheckRefusedIt) {
    TreeItem* a = Top("A");
    TreeItem* b = Top("B");
    std::vector<TreeItem*> checked;
    // Refuses every target and logs which rows were asked about. The refusal shows in the cursor,
    // but onDrop is still called on release, so an owner must not take the call of onDrop as proof
    // that canDrop agreed.
    tree->canDrop = [&](TreeItem* target, TreeItem*, bool) {
        checked.push_back(target);
        return false;
    };
    struct Drop {
        TreeItem *target, *dragged;
        bool below;
    };
    std::vector<Drop> drops;
    tree->onDrop = [&](TreeItem* target, TreeItem* dragged, bool below) { drops.push_back({target, dragged, below}); };
    Pointer(kEventMove, 50, 2);
    Pointer(kEventLeftDown, 50, 2);
    ASSERT_EQ(tree->GetSelection(), a);
    EXPECT_TRUE(tree->HasCapture());
    // Moving one row down with the button held turns the press into a drag. The pointer is 2
    // pixels into B's row, within the upper half of its text line, which is why the drop reports
    // below as false.
    Pointer(kEventMove, 50, rowH + 2);
    EXPECT_EQ(checked, std::vector<TreeItem*>{b});
    EXPECT_EQ(tree->cursor, kCursorNotAllowed);
    Pointer(kEventLeftUp, 50, rowH + 2);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].target, b);
    EXPECT_EQ(drops[0].dragged, a);
    EXPECT_FALSE(drops[0].below);
    // The release ends the drag in full: the capture is given back and the cursor is the arrow
    // again, although the last check had refused.
    EXPECT_FALSE(tree->HasCapture());
    EXPECT_EQ(tree->cursor, kCursorArrow);
}

TEST_F(TreeViewTest, APressOnTheExpanderFlipsTheItemWithoutSelectionHandlers) {
    TreeItem* a = Top("A");
    // The mark alone gives A an expander to press; it has no children.
    tree->SetItemHasChildren(a, true);
    int expands = 0;
    tree->onExpand.push_back([&](TreeItem*) { ++expands; });
    const int before = selectionChanges;
    // x = 5 falls on the expander and y = 2 on the text line. Such a press takes no capture, so no
    // drag can start from it.
    Pointer(kEventLeftDown, 5, 2);
    EXPECT_TRUE(a->expanded);
    EXPECT_EQ(expands, 1);
    EXPECT_EQ(selectionChanges, before);
    EXPECT_FALSE(tree->HasCapture());
}

TEST_F(TreeViewTest, EscapeKeepsTheOldNameFocusLossAndReturnCommit) {
    struct Case {
        const char* name;
        Event end;
        std::string expected;
        int renames;
    };
    Event escape(kEventKeyDown, nullptr);
    escape.key = kKeyEscape;
    Event focusLost(kEventFocusLost, nullptr);
    // Return reaches the rename box as a text event carrying character 13, not as a key-down event
    // like Escape.
    Event carriageReturn(kEventText, nullptr);
    carriageReturn.key = 13;
    const Case cases[] = {
        {"escape", escape, "Garden", 0},
        {"focus lost", focusLost, "Garden 2", 1},
        {"return", carriageReturn, "Garden 2", 1},
    };
    for (const Case& c : cases) {
        // A committed rename changes the item's text, so each case begins with a new item called
        // "Garden".
        tree->DeleteAllItems();
        TreeItem* item = Top("Garden");
        int renames = 0;
        // The handler captures this round's `renames` by reference. Without the clear, the next
        // round would also call the earlier handler, whose variable is gone by then.
        tree->onRenameDone.clear();
        tree->onRenameDone.push_back([&] { ++renames; });
        tree->Select(item);
        Key(kEventKeyDown, 86); // F2
        ASSERT_TRUE(tree->IsEditing()) << c.name;
        EXPECT_EQ(tree->GetRenameBox()->GetText(), "Garden");
        // Changes the box and not yet the item: the event that ends the editing decides whether
        // this text is taken over.
        tree->GetRenameBox()->SetText("Garden 2");
        // The table is const while ProcessEvent takes a pointer to an event it may change, so a
        // copy is passed.
        Event end = c.end;
        EXPECT_TRUE(tree->ProcessEvent(&end));
        EXPECT_FALSE(tree->IsEditing()) << c.name;
        EXPECT_EQ(item->text, c.expected) << c.name;
        EXPECT_EQ(renames, c.renames) << c.name;
    }
}

TEST_F(TreeViewTest, NoRenameStartsWhenTheOwnerRefusesIt) {
    TreeItem* item = Top("Game");
    tree->canRename = [](TreeItem*) { return false; };
    // The item is selected even though its rename is refused, so the refusal stops the editing but
    // not the selection.
    tree->EditLabel(item);
    EXPECT_EQ(tree->GetSelection(), item);
    EXPECT_FALSE(tree->IsEditing());
}

TEST_F(TreeViewTest, DeletingChildrenForgetsASelectionInsideThem) {
    TreeItem* a = Top("A");
    TreeItem* a1 = tree->AppendItem(a, "A1", -1, nullptr);
    tree->Select(a1);
    // The selection is a plain pointer into the tree, so it has to be dropped together with the
    // items. `a1` must not be used after this line.
    tree->DeleteChildren(a);
    EXPECT_EQ(tree->GetSelection(), nullptr);
    EXPECT_EQ(tree->GetChildrenCount(a), 0u);
}

TEST_F(TreeViewTest, SpansKeepTheOrderOfTheirFirstCharactersAndEmptyOnesAreDropped) {
    TreeItem* item = Top("int + int -> int");
    // Spans run from start up to, but not including, end: 0 to 3, 6 to 9 and 13 to 16 are the
    // three words "int". They are added out of order on purpose, and 6 to 6 covers no character,
    // so three of the four remain.
    tree->AddItemSpan(item, 13, 16, 0x0000FF);
    tree->AddItemSpan(item, 0, 3, 0x00FF00);
    tree->AddItemSpan(item, 6, 6, 0xFF0000);
    tree->AddItemSpan(item, 6, 9, 0xFF0000);
    ASSERT_EQ(item->spans.size(), 3u);
    EXPECT_EQ(item->spans[0].start, 0);
    EXPECT_EQ(item->spans[1].start, 6);
    EXPECT_EQ(item->spans[1].colour, 0xFF0000);
    EXPECT_EQ(item->spans[2].end, 16);
}

TEST_F(TreeViewTest, SortingChildrenReordersTheDrawnRows) {
    for (const char* name : {"b", "C", "a"}) Top(name);
    // std::string compares by character code, in which capitals come before small letters, so "C"
    // precedes "a".
    tree->SortChildren(tree->GetRoot(), [](const TreeItem* a, const TreeItem* b) { return a->text < b->text; });
    std::vector<std::string> order;
    for (const TreeItem* item : tree->GetRoot()->children) order.push_back(item->text);
    EXPECT_EQ(order, (std::vector<std::string>{"C", "a", "b"})) << "byte order";
    tree->Layout();
    // Half a row still lies on the text line as long as the line is taller than the 8 pixels of
    // padding; for a line of 16 it is y = 12 of 24.
    EXPECT_EQ(tree->HitTest(rowH / 2), tree->GetRoot()->children.front());
}

// Three tables of 50 rows each, drawn scrolled to a row; each row's icon
// is its number among all rows, so the icons drawn name the rows reached.
class TreeViewScrolledDrawTest : public TreeViewTest {
protected:
    // Stands in for the images and notes each index it is asked to draw, so the drawing can be
    // checked without looking at pixels.
    struct Recorder : TreeImageList {
        std::vector<int32_t> drawn;
        void Draw(int32_t index, float, float) override { drawn.push_back(index); }
    };
    Recorder icons;
    std::vector<TreeItem*> tops;
    std::vector<std::string> names;

    void SetUp() override {
        TreeViewTest::SetUp();
        tree->SetImageList(&icons);
        for (const std::string name : {"A", "B", "C"}) {
            // The icon number is taken before the name is pushed, so it is the index of this row's
            // own name. A is 0, A1 to A50 are 1 to 50, B is 51 and C is 102.
            TreeItem* top = tree->AppendItem(tree->GetRoot(), name, int32_t(names.size()), nullptr);
            names.push_back(name);
            tops.push_back(top);
            for (int i = 1; i <= 50; ++i) {
                tree->AppendItem(top, name + std::to_string(i), int32_t(names.size()), nullptr);
                names.push_back(name + std::to_string(i));
            }
        }
        tree->ExpandAll();
        tree->Layout();
    }

    // Scrolls to a row by setting the offset directly and returns the names of the rows drawn, top
    // to bottom. It calls no Layout, so a fold or hide made just before must already count in the
    // drawing.
    std::vector<std::string> DrawnFrom(int32_t firstRow) {
        icons.drawn.clear();
        tree->childOffsetY = -firstRow * rowH;
        tree->Draw();
        std::vector<std::string> drawn;
        for (int32_t index : icons.drawn)
            drawn.push_back(names[size_t(index)]);
        return drawn;
    }
};

TEST_F(TreeViewScrolledDrawTest, TheFirstDrawnRowFollowsFoldingAndHidingAboveTheView) {
    // Whole rows that fit the view's height of 400. A row cut by an edge may come on top, hence
    // the allowance of two further down.
    const size_t inView = size_t(400 / rowH);
    struct Case {
        const char* change;
        int32_t firstRow;
        const char* first;
    };
    // The changes add up from case to case. All open, C is row 102, so row 120 is C18. With A
    // folded, B is row 1 and C row 52, so row 60 is C8. With B hidden as well, C is row 1 and row
    // 10 is C9.
    const Case cases[] = {
        {"all open", 120, "C18"},
        {"A folded", 60, "C8"},
        {"A folded, B hidden", 10, "C9"},
    };
    for (const Case& c : cases) {
        const std::string change = c.change;
        if (change == "A folded") tree->SetExpanded(tops[0], false);
        if (change == "A folded, B hidden") tree->SetShown(tops[1], false);
        const std::vector<std::string> drawn = DrawnFrom(c.firstRow);
        ASSERT_GE(drawn.size(), inView) << c.change;
        EXPECT_EQ(drawn.front(), c.first) << c.change;
        EXPECT_LE(drawn.size(), inView + 2) << c.change << ": only the rows in view";
    }
}

TEST_F(TreeViewScrolledDrawTest, HiddenRowsTakeNoHeight) {
    // Three tables of 51 rows each, the heading included, make 153; hiding B takes its heading and
    // its 50 children away and leaves 102.
    EXPECT_EQ(tree->minSize.height, float(153 * rowH));
    tree->SetShown(tops[1], false);
    tree->Layout();
    EXPECT_EQ(tree->minSize.height, float(102 * rowH));
}

} // namespace
