// The list box and the check list: selection by index, Shift and Control
// clicks, type-ahead, dropping dragged rows, hits under the top padding,
// and check toggles by column.

#include "WidgetTestSupport.h"

#include "ui/toolkit/CheckListBox.h"
#include "ui/toolkit/DoubleClick.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingProvider : public StringVecDataProvider {
public:
    // One element for each notice, holding the whole selection at that moment, so tests can check
    // both how often the provider was told and what.
    std::vector<std::vector<uint64_t>> heard;
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override { heard.push_back(selection); }
};

// Draws its rows itself and notes which.
class DrawnRowsProvider : public StringVecDataProvider {
public:
    std::vector<int64_t> drawn;
    // Makes the list hand each row to DrawItem, which is how the test learns which rows were
    // drawn.
    bool HasCustomDraw() override { return true; }
    void DrawItem(int64_t index, const UiRect&, ItemStyle&, bool, bool, int32_t, int32_t,
                  GLCharBuffer&) override {
        drawn.push_back(index);
    }
};

class ListBoxTest : public WidgetTest {
protected:
    RecordingProvider* provider = nullptr;
    ListBox* list = nullptr;
    int32_t rowHeight = 0;

    // Builds a list over a fresh provider and points the fixture at both; a test may call it again
    // for a new start. The row height is read after UpdateSize, once the list has its style, and
    // the pointer helpers below depend on it.
    void Make(const std::vector<std::string>& items) {
        provider = new RecordingProvider;
        provider->SetItems(items);
        list = Placed(new ListBox(provider), 0, 0, 300, 400);
        root->AddChild(list);
        list->UpdateSize();
        rowHeight = list->RowHeight();
    }

    void Select(const std::vector<int64_t>& indices) {
        // SelectItem toggles, so without clearing first a row already selected would be switched
        // off. The index listed last is the last one selected, where a Shift click starts.
        list->ClearSelection();
        for (int64_t i : indices)
            list->SelectItem(i, false);
    }

    // Pointer events at the middle of a row.
    void Pointer(int32_t type, int64_t row, bool shift = false, bool ctrl = false) {
        // Aims at the middle of the row: with a row height of 20, row 3 gives y = 70. The event
        // goes straight to the list, past the root.
        Event event = PointerEvent(type, 20, int32_t(row) * rowHeight + rowHeight / 2);
        event.shift = shift;
        event.ctrl = ctrl;
        // A move sent by this helper counts as a drag; Hover is the one without the button.
        event.leftDown = type == kEventMove;
        list->ProcessEvent(&event);
    }
    // The pointer over a row with no button held.
    void Hover(int64_t row) {
        Event event = PointerEvent(kEventMove, 20, int32_t(row) * rowHeight + rowHeight / 2);
        list->ProcessEvent(&event);
    }
};

TEST_F(ListBoxTest, SelectItemTogglesAndKeepsTheSelectionAscending) {
    Make({"a", "b", "c", "d", "e", "f"});
    list->SelectItem(5, false);
    list->SelectItem(2, false);
    EXPECT_EQ(list->GetSelections(), (std::vector<int64_t>{2, 5}));
    // With several rows selected, GetSelection gives the lowest index, not the latest one chosen:
    // 5 was selected first, 2 after it.
    EXPECT_EQ(list->GetSelection(), 2);
    list->SelectItem(5, false);
    EXPECT_EQ(list->GetSelections(), (std::vector<int64_t>{2}));
    list->SetSelection(6);
    EXPECT_EQ(list->GetSelections(), (std::vector<int64_t>{2})) << "an index equal to the count does nothing";
    // Minus one clears the selection, while an index past the end leaves it alone.
    list->SetSelection(-1);
    EXPECT_TRUE(list->GetSelections().empty());
}

TEST_F(ListBoxTest, ShiftClickTogglesFromTheLastSelectedRowToTheClickedOne) {
    Make({"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    struct Case {
        std::vector<int64_t> before, after;
    };
    // The starting row is left out and the clicked one included. From 2 the rows 3, 4 and 5 are
    // toggled; from 4 only 5; from 7, going up, 6 and 5. Row 2 in the last case is not touched.
    const std::vector<Case> cases = {
        {{2}, {2, 3, 4, 5}},
        {{2, 4}, {2, 4, 5}},
        {{2, 7}, {2, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        Select(c.before);
        Pointer(kEventLeftDown, 5, true);
        // The release comes without Shift and must not reduce the selection to the clicked row.
        Pointer(kEventLeftUp, 5);
        EXPECT_EQ(list->GetSelections(), c.after) << "from " << c.before.back();
    }
}

TEST_F(ListBoxTest, TypeAheadWrapsIgnoresCaseAndSkipsTheSelectedItem) {
    Make({"apple", "Banana", "berry", "cherry"});
    // The search starts after "berry" at 2, passes "cherry", wraps past "apple" and stops at
    // "Banana", whose capital doesn't matter. Starting at the selected row itself would find
    // "berry" again.
    list->SetSelection(2);
    Event typed(kEventText, nullptr);
    typed.key = 'b';
    list->ProcessEvent(&typed);
    EXPECT_EQ(list->GetSelections(), (std::vector<int64_t>{1}));
}

TEST_F(ListBoxTest, DroppingTwoRowsOnARowMovesThemBeforeIt) {
    Make({"A", "B", "C", "D", "E"});
    Select({0, 1});
    Pointer(kEventMove, 0);
    // A press on a row that is already selected has to keep the whole selection, or only A would
    // be dragged.
    Pointer(kEventLeftDown, 0);
    Pointer(kEventMove, 3);
    // A and B go before D, the row under the pointer. Taking them out moves C to the front, so
    // they end at 1 and 2, and the selection follows them there.
    Pointer(kEventLeftUp, 3);
    EXPECT_EQ(provider->GetItems(), (std::vector<std::string>{"C", "A", "B", "D", "E"}));
    EXPECT_EQ(list->GetSelections(), (std::vector<int64_t>{1, 2}));
}

TEST_F(ListBoxTest, UpAndDownMoveTheSelectionAndStopAtTheEnds) {
    Make({"a", "b", "c"});
    list->SetSelection(1);
    Event down(kEventKeyDown, nullptr);
    down.key = kKeyDown;
    list->ProcessEvent(&down);
    list->ProcessEvent(&down);
    EXPECT_EQ(list->GetSelection(), 2);
    // Two notices for two key presses, though the second moved nothing. SetSelection above sent
    // none, or there would be three.
    EXPECT_EQ(provider->heard.size(), 2u) << "the last item notifies again";
}

TEST_F(ListBoxTest, AListThatWaitsForEnterMovesFromNothingAndNotifiesOnlyOnEnter) {
    Make({"a", "b", "c"});
    // In this mode the arrows only move the selection; the change event waits for Enter, so the
    // count below stays 0 after two arrows.
    list->SetConfirmWithEnter(true);
    int changes = 0;
    list->AddHandler(kEventSelectionChanged, [&](Event*) {
        ++changes;
        return true;
    });
    Event key(kEventKeyDown, nullptr);
    key.key = kKeyDown;
    list->ProcessEvent(&key);
    EXPECT_EQ(list->GetSelection(), 0) << "the first arrow starts at the first row";
    list->ProcessEvent(&key);
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(changes, 0);
    key.key = kKeyEnter;
    list->ProcessEvent(&key);
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ListBoxTest, HitsCountRowsFromBelowTheTopPadding) {
    Make({"a", "b"});
    list->paddingTop = 10;
    // A point in the padding hits no row, and neither does the first one below the last row: with
    // two rows the valid range runs from 10 up to, but not including, 10 + 2 * rowHeight.
    EXPECT_EQ(list->ItemAt(5), -1);
    EXPECT_EQ(list->ItemAt(10), 0);
    EXPECT_EQ(list->ItemAt(10 + rowHeight), 1);
    EXPECT_EQ(list->ItemAt(10 + 2 * rowHeight), -1);
}

TEST_F(ListBoxTest, TheProviderNeverHearsIndicesOfRemovedItems) {
    Make({"a", "b", "c", "d", "e"});
    Select({1, 4});
    // The provider shrinks without telling the list, which still holds row 4 as selected. The
    // Control click adds row 0, and the notice must carry 0 and 1 without the stale 4.
    provider->SetItems({"a", "b", "c"});
    Pointer(kEventLeftDown, 0, false, true);
    ASSERT_FALSE(provider->heard.empty());
    EXPECT_EQ(provider->heard.back(), (std::vector<uint64_t>{0, 1}));
}

// The in-place rename opens on F2, on a double click, or on a click on the
// selected row that comes later than the double-click time after the click
// before it on that row; never on the click that selects the row, so the
// keys that follow it (Delete) act on the row and not on its name.
TEST_F(ListBoxTest, OnlyASlowSecondClickOnTheSelectedRowOpensTheRename) {
    struct Click {
        int64_t row;
        uint64_t at;
    };
    struct Case {
        const char* name;
        int64_t selectedBefore;
        std::vector<Click> clicks;
        bool renames;
    };
    // The shortest gap that counts as slow; a gap of exactly kDoubleClickMs is still quick.
    const uint64_t slow = kDoubleClickMs + 1;
    // In the fifth case the clicks on row 1 are slow - 1 apart, which is quick, though the first
    // click of all lies much further back. The time must therefore be taken from the last click on
    // the same row. The click at 5000 has none before it, so a late time alone is not enough.
    const std::vector<Case> cases = {
        {"the click that selects", -1, {{1, 0}}, false},
        {"a first click on a row selected without a click", 1, {{1, 5000}}, false},
        {"a quick second click", -1, {{1, 0}, {1, kDoubleClickMs}}, false},
        {"a slow second click", -1, {{1, 0}, {1, slow}}, true},
        {"a slow click after a click on another row", -1, {{0, 0}, {1, slow}, {1, 2 * slow - 1}}, false},
        {"a slow click on another row", -1, {{0, 0}, {1, slow}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make({"Alice", "Bob", "Carol"});
        uint64_t now = 0;
        // The list reads its time from here, so each gap is exact and the test never has to wait.
        list->clock = [&now] { return now; };
        if (c.selectedBefore >= 0) list->SetSelection(c.selectedBefore);
        for (const Click& click : c.clicks) {
            now = click.at;
            Hover(click.row);
            Pointer(kEventLeftDown, click.row);
            Pointer(kEventLeftUp, click.row);
        }
        EXPECT_EQ(list->IsEditing(), c.renames);
        // With the rename open, the keys would go to the name being edited, so the checks below
        // are only for the other cases. Each of those ends with row 1 selected.
        if (c.renames) continue;
        Event del(kEventKeyDown, nullptr);
        del.key = kKeyDelete;
        list->ProcessEvent(&del);
        EXPECT_EQ(provider->GetItems()[1], "Bob") << "Delete left the name alone";
        Event f2(kEventKeyDown, nullptr);
        // The function keys are numbered in sequence, so this is F2.
        f2.key = kKeyF1 + 1;
        list->ProcessEvent(&f2);
        EXPECT_TRUE(list->IsEditing()) << "F2 renames the selected row";
    }
}

TEST_F(ListBoxTest, WheelEventsPassThrough) {
    Make({"a"});
    Event wheel(kEventWheelDown, nullptr);
    // False leaves the event to whatever holds the list, such as a scroll pane.
    EXPECT_FALSE(list->HandleEvent(&wheel));
}

class CheckListBoxTest : public WidgetTest {
protected:
    CheckListBox* list = nullptr;
    // Rows in the order their toggles were reported, so a toggle that is missing, doubled or
    // unwanted shows up.
    std::vector<int32_t> toggled;

    void SetUp() override {
        WidgetTest::SetUp();
        list = Placed(new CheckListBox, 0, 0, 300, 400);
        root->AddChild(list);
        list->UpdateSize();
        list->checkToggledHandlers.push_back([this](int32_t row) { toggled.push_back(row); });
    }

    // Only the release is sent, with no press before it, two pixels below the top of the row; that
    // alone has to toggle a box.
    void Release(int32_t x, int64_t row) {
        Event event = PointerEvent(kEventLeftUp, x, int32_t(row) * list->RowHeight() + 2);
        list->ProcessEvent(&event);
    }
};

TEST_F(CheckListBoxTest, AReleaseLeftOfX35OverABoxTogglesIt) {
    list->AddItem("one");
    list->AddPlainItem("plain");
    Release(34, 0);
    EXPECT_TRUE(list->IsChecked(0));
    Release(35, 0);
    EXPECT_TRUE(list->IsChecked(0)) << "x 35 is outside the box column";
    Release(10, 1);
    EXPECT_FALSE(list->IsChecked(1)) << "a plain row has no box";
    // Three releases but a single notice: the two that toggled nothing must not be reported
    // either.
    EXPECT_EQ(toggled, (std::vector<int32_t>{0}));
}

TEST_F(CheckListBoxTest, OutOfRangeChecksReadFalseAndSetNothing) {
    list->AddItem("a");
    list->AddItem("b");
    list->AddItem("c");
    list->SetChecked(0, true);
    list->SetChecked(2, true);
    // Three items end at index 2, so this call must neither write past the end nor add a row.
    list->SetChecked(3, true);
    EXPECT_FALSE(list->IsChecked(3));
    // The checks move up with their rows: the checked row 2 becomes row 1, and index 2 is then
    // past the end and reads false.
    list->RemoveItem(1);
    EXPECT_TRUE(list->IsChecked(0));
    EXPECT_TRUE(list->IsChecked(1));
    EXPECT_FALSE(list->IsChecked(2));
}

TEST_F(ListBoxTest, OnlyRowsTheClipShowsAreDrawn) {
    auto* rows = new DrawnRowsProvider;
    rows->SetItems({"a", "b", "c", "d", "e", "f"});
    list = new ListBox(rows);
    auto* pane = new ScrollPane(list);
    root->AddChild(pane);
    // Lays the pane out at the given height and draws once. The notes are cleared just before
    // drawing, so they hold the rows of this pass only.
    const auto show = [&](float height) {
        pane->SetRect({0, 0, 300, height});
        pane->UpdateSize();
        rows->drawn.clear();
        root->Draw();
    };
    // A first pass at no height gives the list its style, so that the row height can be read next.
    show(0);
    const float row = float(list->RowHeight());
    show(2.5f * row);
    // Two and a half rows of height show rows 0 and 1 whole and half of row 2; a row cut by the
    // edge is still drawn, while 3 to 5 are skipped.
    EXPECT_EQ(rows->drawn, (std::vector<int64_t>{0, 1, 2}));
    show(0);
    EXPECT_TRUE(rows->drawn.empty()) << "a pane of no height shows no row";
}

} // namespace
