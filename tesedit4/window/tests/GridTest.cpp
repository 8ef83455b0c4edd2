// The grid: column widths and heights, editing a cell (Escape keeps the
// text, a release elsewhere stores it), check cells, rows selected by a
// release on a text cell, and edits and indices that outlive their rows.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "ui/toolkit/TextBox.h"
#include "window/Grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives a real grid with hand-built events and reads the outcome back through its getters, with
// nothing drawn. Each test gets a fresh 600 × 400 grid at the origin, so cell coordinates double
// as pointer coordinates while nothing is scrolled. Events go straight to the grid's own
// ProcessEvent, not through its parent, so the returned bool is the grid's own answer. Most tests
// size the grid, lay it out, fill cells and only then send a release, since the pointer position
// is taken from the cell's rectangle.
class GridTest : public WidgetTest {
protected:
    Grid* grid = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        // This padding is the 6 (3 on either side) that the row height and fitted width tests add
        // to the font's measures.
        SkinWithFont("gridcell { padding: 3px; }");
        grid = Placed(new Grid, 0, 0, 600, 400);
        root->AddChild(grid);
    }

    // Aims 5 pixels into the cell, past the 3-pixel padding. The scroll offset is not added, so a
    // scrolled grid needs its own event, as in the scroll offset test.
    bool Pointer(int32_t type, int32_t row, int32_t column) {
        const UiRect cell = grid->CellRect(row, column);
        Event event = PointerEvent(type, int32_t(cell.x) + 5, int32_t(cell.y) + 5);
        return grid->ProcessEvent(&event);
    }

    // Sends one text event per char, with the char in the key field, so it suits plain ASCII only.
    void Type(const std::string& text) {
        for (char c : text) {
            Event event(kEventText, nullptr);
            event.key = c;
            grid->ProcessEvent(&event);
        }
    }

    bool Key(int32_t key) {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        return grid->ProcessEvent(&event);
    }
};

TEST_F(GridTest, ResizeResetsEveryWidthTo200TimesTheScale) {
    grid->Resize(2, 3);
    // A width other than the default shows that the second Resize, though it keeps the same 2 × 3
    // size, still resets it: 200 × 1.5 = 300.
    grid->SetColumnWidth(1, 50);
    EXPECT_EQ(grid->GetColumnWidth(1), 50);
    SetUiScale(1.5f);
    grid->Resize(2, 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid->GetColumnWidth(c), 300);
}

TEST_F(GridTest, TheMinimumHeightCountsTheHeaderRow) {
    grid->Resize(3, 2);
    grid->Layout();
    const int32_t rowH = grid->GetRowHeight();
    EXPECT_EQ(rowH, lineHeight + 6);
    EXPECT_FLOAT_EQ(grid->GetMinSize().height, float(3 * rowH));
    // One header on one column is enough to add a full row: 3 rows become 4 row heights.
    grid->SetColumnHeader(0, "Name");
    grid->Layout();
    EXPECT_FLOAT_EQ(grid->GetMinSize().height, float(4 * rowH));
}

TEST_F(GridTest, EscapeKeepsTheCellTextAReleaseElsewhereStoresIt) {
    grid->Resize(2, 2);
    grid->Layout();
    grid->SetCellEditableText(0, 0, "old");
    grid->SetCellText(1, 1, "other");
    Pointer(kEventLeftUp, 0, 0);
    ASSERT_TRUE(grid->IsEditing());
    // The typed text lands after the existing text, "old" + "er", so an edit opens with the caret
    // at the end.
    Type("er");
    EXPECT_EQ(grid->GetEditor()->GetText(), "older");
    EXPECT_EQ(grid->GetCellText(0, 0), "old") << "the cell changes only at commit";
    Key(kKeyEscape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetCellText(0, 0), "old");

    Pointer(kEventLeftUp, 0, 0);
    // Expecting "old!" below and not "older!" also shows that the text dropped by Escape does not
    // come back in the next edit.
    Type("!");
    Pointer(kEventLeftUp, 1, 1);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->GetCellText(0, 0), "old!");
}

TEST_F(GridTest, EnterAndFocusLossCommit) {
    grid->Resize(1, 1);
    grid->Layout();
    // -1 is no key: it marks the pass that ends the edit by losing the focus.
    for (int32_t ending : {int32_t(kKeyEnter), int32_t(kKeyPadEnter), -1}) {
        SCOPED_TRACE(ending);
        // Puts the text back on each pass; without it the second pass would start from "ab" and
        // end as "abb".
        grid->SetCellEditableText(0, 0, "a");
        Pointer(kEventLeftUp, 0, 0);
        Type("b");
        if (ending >= 0) {
            Key(ending);
        } else {
            Event lost(kEventFocusLost, nullptr);
            grid->ProcessEvent(&lost);
        }
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(grid->GetCellText(0, 0), "ab");
    }
}

TEST_F(GridTest, OnlyAReleaseTogglesACheckCell) {
    grid->Resize(1, 2);
    grid->Layout();
    grid->SetCellCheck(0, 1, false);
    Pointer(kEventLeftDown, 0, 1);
    EXPECT_FALSE(grid->GetCellChecked(0, 1));
    Pointer(kEventLeftUp, 0, 1);
    EXPECT_TRUE(grid->GetCellChecked(0, 1));
    Pointer(kEventLeftUp, 0, 1);
    EXPECT_FALSE(grid->GetCellChecked(0, 1));
}

// A fitted column takes its widest text and the cells' padding (3 on each
// side here), never less than it was given; check cells do not count.
TEST_F(GridTest, AFittedColumnHoldsItsWidestText) {
    grid->Resize(3, 2);
    grid->SetColumnWidth(0, 50);
    grid->SetColumnWidth(1, 50);
    // Fitting is requested before any text exists, so the width has to follow texts set later, by
    // the next layout.
    grid->FitColumnToTexts(0);
    grid->FitColumnToTexts(1);
    grid->SetCellText(0, 0, "ab");
    grid->SetCellText(1, 0, std::string(20, 'x'));
    grid->SetCellCheck(2, 0, true);
    // Five characters plus 6 must stay within 50 for the given width to win here.
    grid->SetCellText(0, 1, "short");
    grid->Layout();
    EXPECT_EQ(grid->GetColumnWidth(0), 20 * charWidth + 6);
    EXPECT_EQ(grid->GetColumnWidth(1), 50) << "the given width when the texts are narrower";
    EXPECT_EQ(grid->CellRect(0, 1).x, float(20 * charWidth + 6)) << "the next column starts after it";
}

TEST_F(GridTest, CellsGrowOnDemandRowsDoNot) {
    grid->Resize(1, 6);
    grid->SetCellText(0, 1, "b");
    // Skips columns 2 to 4; the read of column 3 below must then give an empty text.
    grid->SetCellText(0, 5, "f");
    EXPECT_EQ(grid->GetCellText(0, 5), "f");
    EXPECT_EQ(grid->GetCellText(0, 3), "");
    // From here on the row or column lies outside the 1 × 6 grid: writes are dropped without
    // adding a row, and reads give "", false or 0.
    grid->SetCellText(4, 0, "no such row");
    grid->SetCellCheck(-1, 0, true);
    grid->SetCellColor(0, 9, 0xFF);
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetCellText(4, 0), "");
    EXPECT_EQ(grid->GetCellText(0, 9), "");
    EXPECT_FALSE(grid->GetCellChecked(3, 3));
    grid->SetColumnWidth(9, 10);
    grid->SetColumnHeader(9, "x");
    EXPECT_EQ(grid->GetColumnWidth(9), 0);
}

TEST_F(GridTest, ClearDuringAnEditEndsTheEditFirst) {
    grid->Resize(2, 1);
    grid->Layout();
    grid->SetCellEditableText(1, 0, "text");
    Pointer(kEventLeftUp, 1, 0);
    ASSERT_TRUE(grid->IsEditing());
    grid->Clear();
    EXPECT_FALSE(grid->IsEditing());
    // An Enter after Clear must find no edit left to commit into the removed row.
    Event enter(kEventKeyDown, nullptr);
    enter.key = kKeyEnter;
    grid->ProcessEvent(&enter);
    EXPECT_EQ(grid->GetRowCount(), 0);

    grid->AddRows(2);
    grid->SetCellEditableText(1, 0, "again");
    Pointer(kEventLeftUp, 1, 0);
    grid->Resize(1, 1);
    EXPECT_FALSE(grid->IsEditing()) << "the edited row went with the resize";
}

TEST_F(GridTest, AReleaseOnATextCellSelectsItsRow) {
    grid->Resize(3, 2);
    grid->Layout();
    for (int r = 0; r < 3; ++r)
        grid->SetCellText(r, 0, "row");
    grid->SetCellCheck(2, 1, false);
    Pointer(kEventLeftUp, 1, 0);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int32_t>{1});
    Pointer(kEventLeftUp, 0, 0);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int32_t>{0});
    // Built by hand because Pointer cannot set ctrl. A plain release replaces the selection, as
    // row 0 replaced row 1 above, while ctrl adds row 2 to it.
    Event ctrlRelease = PointerEvent(kEventLeftUp, 5, int32_t(grid->CellRect(2, 0).y) + 5);
    ctrlRelease.ctrl = true;
    grid->ProcessEvent(&ctrlRelease);
    EXPECT_EQ(grid->GetSelectedRows(), (std::vector<int32_t>{0, 2}));
    Pointer(kEventLeftUp, 2, 1);
    EXPECT_EQ(grid->GetSelectedRows(), (std::vector<int32_t>{0, 2})) << "a check cell selects nothing";
    // Only row 0 survives, so the selected index 2 has to go while 0 stays.
    grid->Resize(1, 2);
    EXPECT_EQ(grid->GetSelectedRows(), std::vector<int32_t>{0});
}

TEST_F(GridTest, TheWheelIsTheScrollPanesUnlessACellIsEdited) {
    grid->Resize(1, 1);
    grid->Layout();
    Event wheel = PointerEvent(kEventWheelDown, 5, 5);
    // False leaves the event unconsumed for the pane around the grid; the same event is consumed
    // once an edit is open.
    EXPECT_FALSE(grid->ProcessEvent(&wheel));
    grid->SetCellEditableText(0, 0, "a");
    Pointer(kEventLeftUp, 0, 0);
    EXPECT_TRUE(grid->ProcessEvent(&wheel));
}

TEST_F(GridTest, HitsTakeTheScrollOffsetAway) {
    grid->Resize(5, 1);
    grid->Layout();
    grid->SetCellCheck(3, 0, false);
    // Scrolled up by two rows, row 3 appears at 3 - 2 = 1 row height. A hit test that ignored the
    // offset would pick row 1 and leave the check cell unticked.
    grid->childOffsetY = -2 * grid->GetRowHeight();
    const UiRect cell = grid->CellRect(3, 0);
    Event release = PointerEvent(kEventLeftUp, 5, int32_t(cell.y) + grid->childOffsetY + 5);
    grid->ProcessEvent(&release);
    EXPECT_TRUE(grid->GetCellChecked(3, 0));
}

} // namespace
