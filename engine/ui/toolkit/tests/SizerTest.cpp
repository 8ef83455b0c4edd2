// Align, grid and form sizers: measuring and placing.

#include "ToolkitTestSupport.h"

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/FormSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/ItemStyle.h"

#include <gtest/gtest.h>

namespace {

// Sizers are tried on bare containers: a test sets the container's rectangle, adds items with
// chosen minimum sizes, runs the layout and compares the rectangles that come out. Measuring and
// placing are separate steps. CalcMin and Layout gather minimums from the items up to the
// container, and UpdateSize hands the container's room down to the items. The form sizer differs
// in that it places its rows at each Add. A minimum may be unset on either axis, and much of what
// is checked is how such items share the room that the others leave.
Component* WithMin(float w, float h) {
    auto* c = new Component("item");
    c->minSize = {w, h};
    return c;
}

// Keeps the order of the list passed in, so a test can name the items in the order it expects to
// find them.
std::vector<float> Xs(const std::vector<Component*>& items) {
    std::vector<float> out;
    for (const Component* c : items)
        out.push_back(c->GetRect().x);
    return out;
}

std::vector<float> Widths(const std::vector<Component*>& items) {
    std::vector<float> out;
    for (const Component* c : items)
        out.push_back(c->GetRect().width);
    return out;
}

TEST(AlignSizerArrange, RowWidthsByTheMinimumRule) {
    struct Case {
        const char* what;
        float width;
        std::vector<float> minimums;
        std::vector<float> xs, widths;
    };
    // An item whose minimum is below the equal share is held to that minimum, and the others
    // divide the rest: with 50 in the middle of 300, (300 - 50) / 2 = 125. A minimum above the
    // share does not count, so 250 still gets 100. Shares are whole pixels, and 100 / 3 leaves one
    // pixel unused.
    const Case cases[] = {
        {"three unset", 300, {kUnsetSize, kUnsetSize, kUnsetSize}, {0, 100, 200}, {100, 100, 100}},
        {"middle minimum 50", 300, {kUnsetSize, 50, kUnsetSize}, {0, 125, 175}, {125, 50, 125}},
        {"share below the minimums", 100, {60, 60, kUnsetSize}, {0, 33, 66}, {33, 33, 33}},
        {"minimum above the share", 300, {250, kUnsetSize, kUnsetSize}, {0, 100, 200}, {100, 100, 100}},
    };
    for (const Case& c : cases) {
        Container box("box");
        box.SetRect({0, 0, c.width, 40});
        box.SetSizer(new AlignSizer(0));
        std::vector<Component*> items;
        for (float m : c.minimums) {
            items.push_back(WithMin(m, kUnsetSize));
            box.AddToSizer(items.back(), 0);
        }
        box.UpdateSize();
        EXPECT_EQ(Xs(items), c.xs) << c.what;
        EXPECT_EQ(Widths(items), c.widths) << c.what;
        // Across the row an item without a minimum height gets the full height.
        EXPECT_EQ(items[0]->GetRect().height, 40) << c.what;
    }
}

// The align rule taken literally: fix the first item whose set minimum is
// below the share, then start again from the first item.
std::vector<float> ReferenceWidths(const std::vector<float>& minimums, int32_t length) {
    // -1 marks an item that is not fixed yet.
    std::vector<int32_t> fixed(minimums.size(), -1);
    int32_t remaining = length, unfixed = int32_t(minimums.size());
    // Fixing an item below the share raises the share for the rest, so items already passed over
    // may now fall below it. Example: 300 for {120, 50, unset}. The share is 100, 50 is fixed, the
    // share becomes 250 / 2 = 125, now 120 is fixed too, and the last item gets 130. Each repeat
    // fixes one more item, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        // Whole-number division, guarded for the pass in which no item is left to share.
        const int32_t share = unfixed != 0 ? remaining / unfixed : remaining;
        for (size_t i = 0; i < minimums.size(); ++i) {
            // A minimum equal to the share does not count as below it, and the item stays among
            // those that share.
            if (fixed[i] != -1 || minimums[i] == kUnsetSize || !(minimums[i] < float(share))) continue;
            // Whole pixels are taken from the room, yet the item keeps its fraction in the result:
            // 50.5 uses up 50 and is returned as 50.5.
            fixed[i] = int32_t(minimums[i]);
            remaining -= fixed[i];
            --unfixed;
            again = true;
            break;
        }
    }
    const int32_t share = unfixed != 0 ? remaining / unfixed : remaining;
    std::vector<float> widths;
    for (size_t i = 0; i < minimums.size(); ++i)
        widths.push_back(fixed[i] != -1 ? minimums[i] : float(share));
    return widths;
}

TEST(AlignSizerArrange, LongRowsGiveTheWidthsOfTheLiteralRule) {
    // A fixed seed gives the same rows on each run, so the round number in a failure is enough to
    // find its row again.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The upper bits, because the low bits of such a generator repeat after a few steps.
        return seed >> 16;
    };
    for (int round = 0; round < 300; ++round) {
        const size_t count = 1 + next() % 40;
        // A length can be 0 or far below the sum of the minimums, so rows without enough room are
        // tried too.
        const int32_t length = int32_t(next() % 2000);
        std::vector<float> minimums;
        // About a quarter are unset; half of the others end in .5 to exercise the rounding. Halves
        // are exact in a float, so the widths can be compared for equality.
        for (size_t i = 0; i < count; ++i)
            minimums.push_back(next() % 4 == 0 ? kUnsetSize
                                               : float(next() % 200) + (next() % 2 ? 0.5f : 0.0f));
        Container box("box");
        box.SetRect({0, 0, float(length), 10});
        box.SetSizer(new AlignSizer(0));
        std::vector<Component*> row;
        for (float m : minimums) {
            row.push_back(WithMin(m, kUnsetSize));
            box.AddToSizer(row.back(), 0);
        }
        box.UpdateSize();
        EXPECT_EQ(Widths(row), ReferenceWidths(minimums, length)) << "round " << round;
    }
}

TEST(AlignSizerArrange, PriorityOrdersBeforePosition) {
    Container box("box");
    box.SetRect({0, 0, 90, 30});
    auto* sizer = new AlignSizer(0);
    box.SetSizer(sizer);
    Component* last = WithMin(kUnsetSize, kUnsetSize);
    Component* second = WithMin(kUnsetSize, kUnsetSize);
    Component* first = WithMin(kUnsetSize, kUnsetSize);
    // The arguments are the position, then the priority. The item at position 0 still comes last,
    // as its priority is 1 and the others have 0, and those two go by position, 2 before 5.
    sizer->Add(last, 0, 1);
    sizer->Add(second, 5, 0);
    sizer->Add(first, 2, 0);
    box.UpdateSize();
    EXPECT_EQ(Xs({first, second, last}), (std::vector<float>{0, 30, 60}));
}

TEST(AlignSizerArrange, InvisibleItemsKeepTheirRectangleAndTakeNoSpace) {
    Container box("box");
    box.SetRect({0, 0, 200, 50});
    auto* column = new AlignSizer(1);
    box.SetSizer(column);
    Component* hidden = Placed(WithMin(kUnsetSize, kUnsetSize), 7, 7, 7, 7);
    hidden->Hide();
    Component* shown = WithMin(kUnsetSize, kUnsetSize);
    column->Add(hidden);
    auto* nested = new AlignSizer(0);
    column->AddSizer(nested);
    Component* nestedHidden = WithMin(kUnsetSize, kUnsetSize);
    nested->Add(nestedHidden);
    // Hidden after it was added: the sizer looks at visibility when it lays out. With no visible
    // item the nested sizer counts as not shown and takes no cell.
    nestedHidden->Hide();
    column->Add(shown);
    box.UpdateSize();
    EXPECT_EQ(hidden->GetRect().x, 7);
    EXPECT_EQ(hidden->GetRect().height, 7);
    EXPECT_FALSE(nested->IsShown());
    EXPECT_EQ(shown->GetRect().y, 0);
    EXPECT_EQ(shown->GetRect().height, 50);
    // Items of the nested sizer become children of the container too, and hidden ones stay
    // children.
    EXPECT_EQ(box.GetChildren().size(), 3u);
}

TEST(AlignSizerArrange, NestedSizersGetTheirCellAndPlaceInsideIt) {
    Container box("box");
    box.SetRect({0, 0, 200, 100});
    auto* column = new AlignSizer(1);
    box.SetSizer(column);
    // Takes 20 of the width and 10 of the height, leaving 180 by 90. The header's 20 is below the
    // share of 45, so the row gets 70 and starts at 5 + 20 = 25.
    column->padding = {10, 5, 10, 5};
    Component* header = WithMin(kUnsetSize, 20);
    column->Add(header);
    auto* row = new AlignSizer(0);
    column->AddSizer(row);
    Component* left = WithMin(30, kUnsetSize);
    Component* right = WithMin(kUnsetSize, kUnsetSize);
    row->Add(left);
    row->Add(right);
    box.UpdateSize();
    EXPECT_EQ(header->GetRect().x, 10);
    EXPECT_EQ(header->GetRect().y, 5);
    EXPECT_EQ(header->GetRect().width, 180);
    EXPECT_EQ(row->rect.y, 25);
    EXPECT_EQ(row->rect.height, 70);
    EXPECT_EQ(left->GetRect().x, 10);
    EXPECT_EQ(left->GetRect().width, 30);
    EXPECT_EQ(right->GetRect().x, 40);
    // Inside the row's 180 the share is 90; the left item keeps its 30 and the right one takes
    // 150.
    EXPECT_EQ(right->GetRect().width, 150);
    EXPECT_EQ(right->GetRect().height, 70);
}

TEST(AlignSizerMeasure, MinimumSizesWithPaddingAndUnsetValues) {
    struct Case {
        const char* what;
        int32_t vertical;
        std::vector<UiSize> items;
        UiSize expected;
    };
    // The padding adds 1 + 3 = 4 to the width and 2 + 4 = 6 to the height. Along the sizer's
    // direction one unset item makes the sum unset; across it, unset items are passed over, so
    // heights 5 and 8 give 8 + 6 = 14. An empty column measures 0 across, without padding, while
    // an empty row leaves that side unset.
    const Case cases[] = {
        {"empty row", 0, {}, {4, kUnsetSize}},
        {"empty column", 1, {}, {0, 6}},
        {"row with an unset height", 0, {{10, kUnsetSize}}, {14, kUnsetSize}},
        {"row sums widths, takes the tallest", 0, {{10, 5}, {20, 8}}, {34, 14}},
        {"column sums heights, takes the widest", 1, {{10, 5}, {20, 8}}, {24, 19}},
        {"unset width in a row", 0, {{10, 5}, {kUnsetSize, 8}}, {kUnsetSize, 14}},
    };
    for (const Case& c : cases) {
        Container box("box");
        auto* sizer = new AlignSizer(c.vertical);
        box.SetSizer(sizer);
        sizer->padding = {1, 2, 3, 4};
        for (const UiSize& m : c.items)
            sizer->Add(WithMin(m.width, m.height));
        sizer->CalcMin();
        EXPECT_EQ(sizer->minSize.width, c.expected.width) << c.what;
        EXPECT_EQ(sizer->minSize.height, c.expected.height) << c.what;
    }
}

TEST(AlignSizerMeasure, SkinMarginsWidenSetMinimumsAndInsetThePlacement) {
    Container box("box");
    box.SetRect({0, 0, 300, 100});
    auto* row = new AlignSizer(0);
    box.SetSizer(row);
    auto* styled = new ItemStyle("styled");
    styled->minSize = {50, 20};
    styled->SetMargins(5, 2, 5, 2);
    row->Add(styled);
    row->Add(WithMin(kUnsetSize, 10));
    // Layout measures: the styled item asks for 20 + 2 + 2 = 24 in height, more than its
    // neighbour's 10. The width is unset because the neighbour's is.
    box.Layout();
    EXPECT_EQ(box.GetMinSize().width, kUnsetSize);
    EXPECT_EQ(box.GetMinSize().height, 24);
    box.UpdateSize();
    EXPECT_EQ(styled->GetRect().x, 5);
    EXPECT_EQ(styled->GetRect().y, 2);
    // The cell is 50 + 5 + 5 = 60 wide, and the margins come off again inside it, as they do from
    // the height: 100 - 4 = 96.
    EXPECT_EQ(styled->GetRect().width, 50);
    EXPECT_EQ(styled->GetRect().height, 96);
}

TEST(AlignSizerNavigation, NextComponentFollowsTheItemOrder) {
    Container box("box");
    auto* row = new AlignSizer(0);
    box.SetSizer(row);
    Component* a = WithMin(1, 1);
    Component* b = WithMin(1, 1);
    row->Add(a);
    row->Add(b);
    EXPECT_EQ(row->GetNextComponent(a), b);
    // The last item has no successor; the search does not start again at the front.
    EXPECT_EQ(row->GetNextComponent(b), nullptr);
}

TEST(GridSizerArrange, OnlyTheRowsThatOccurAreLaidOut) {
    Container box("box");
    box.SetRect({0, 0, 100, 100});
    auto* grid = new GridSizer;
    box.SetSizer(grid);
    Component* top = WithMin(kUnsetSize, kUnsetSize);
    Component* bottom = WithMin(kUnsetSize, kUnsetSize);
    grid->AddAt(top, 0, 0);
    // Row 5 becomes the second row laid out. The numbers between get no space, so the two rows
    // have 50 each.
    grid->AddAt(bottom, 5, 0);
    box.UpdateSize();
    EXPECT_EQ(top->GetRect().y, 0);
    EXPECT_EQ(top->GetRect().height, 50);
    EXPECT_EQ(bottom->GetRect().y, 50);
    EXPECT_EQ(bottom->GetRect().height, 50);
}

TEST(GridSizerArrange, FixedColumnsKeepTheirMinimumAndFlexibleOnesShare) {
    Container box("box");
    box.SetRect({0, 0, 200, 40});
    auto* grid = new GridSizer;
    box.SetSizer(grid);
    Component* label = WithMin(60, 20);
    // A minimum of 0 does not fix its column. After the label's 60 the other 140 are split into 70
    // for this column and 70 for the next, which is why the value starts at 130.
    Component* zero = WithMin(0, 20);
    Component* value = WithMin(kUnsetSize, 20);
    grid->Add(label, 0);
    grid->Add(zero, 1);
    grid->Add(value, 2);
    box.UpdateSize();
    EXPECT_EQ(Xs({label, zero, value}), (std::vector<float>{0, 60, 130}));
    EXPECT_EQ(label->GetRect().width, 60);
    EXPECT_EQ(zero->GetRect().width, 0); // never wider than its minimum
    EXPECT_EQ(value->GetRect().width, 70);
    // The row stays at its minimum of 20, though the container is 40 high.
    EXPECT_EQ(value->GetRect().height, 20);
    grid->CalcMin();
    // One column without a set width is enough to leave the grid's own width unset.
    EXPECT_EQ(grid->minSize.width, kUnsetSize);
    EXPECT_EQ(grid->minSize.height, 20);
}

// Labels of 40 beside fields of 75, three pairs in a row.
TEST(GridSizerArrange, AGridThatNarrowsToFitNarrowsItsWidestColumnsFirst) {
    struct Case {
        float width;
        bool narrows;
        std::vector<float> widths;
    };
    // The columns want 3 × 40 + 3 × 75 = 345. At 300 the three fields give up 15 each, down to 60.
    // At 180 the limit falls below 40, and six equal columns of 30 remain.
    const Case cases[] = {
        {400, true, {40, 75, 40, 75, 40, 75}},  // room enough: unchanged
        {300, true, {40, 60, 40, 60, 40, 60}},  // the fields give up the 45 missing
        {180, true, {30, 30, 30, 30, 30, 30}},  // then the labels too
        {300, false, {40, 75, 40, 75, 40, 75}}, // not asked: past the edge as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Container box("box");
        box.SetRect({0, 0, c.width, 20});
        auto* grid = new GridSizer;
        grid->narrowsToFit = c.narrows;
        box.SetSizer(grid);
        std::vector<Component*> cells;
        for (int32_t column = 0; column < 6; ++column) {
            cells.push_back(WithMin(column % 2 == 0 ? 40 : 75, 20));
            grid->Add(cells.back(), column);
        }
        box.UpdateSize();
        std::vector<float> widths;
        for (Component* cell : cells)
            widths.push_back(cell->GetRect().width);
        EXPECT_EQ(widths, c.widths);
        const UiRect last = cells.back()->GetRect();
        // The grid that does not narrow ends at 345 in a container of 300, so it is left out of
        // this check.
        if (c.narrows) EXPECT_LE(last.x + last.width, c.width);
    }
}

// A field row of a narrowing grid: a label and a value whose text part
// shares what its trailing button leaves. The value gives way first, its
// button staying at its right end inside the grid, then the label too.
TEST(GridSizerLayout, ANarrowedRowKeepsItsValuesButtonAtTheRightInsideTheGrid) {
    struct Case {
        float width;
        float label, text, buttonX;
    };
    // The row wants 60 + 120 = 180. At 150 the value is left 90, of which the button takes 20 and
    // the text 70, so the button starts at 60 + 70. At 100 both columns come down to 50.
    const Case cases[] = {
        {200, 60, 100, 160}, // room enough: as wide as wanted
        {150, 60, 70, 130},  // the value narrows, not the label
        {100, 50, 30, 80},   // narrower than twice the label: both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Container box("box");
        box.SetRect({0, 0, c.width, 20});
        auto* grid = new GridSizer;
        grid->narrowsToFit = true;
        box.SetSizer(grid);
        Component* label = WithMin(60, 20);
        grid->AddAt(label, 0, 0);
        auto* value = new Container("value");
        auto* parts = new AlignSizer(0);
        value->SetSizer(parts);
        // No minimum, so the text takes what the button leaves of the value's width.
        auto* text = new Component("text");
        parts->Add(text);
        Component* button = WithMin(20, 20);
        parts->Add(button);
        value->SetMinSize(120, 20);
        grid->AddAt(value, 0, 1);
        box.UpdateSize();
        value->Layout();
        EXPECT_EQ(label->GetRect().width, c.label);
        EXPECT_EQ(text->GetRect().width, c.text);
        // The button's rectangle is relative to the value, so the value's own x is added.
        EXPECT_EQ(value->GetRect().x + button->GetRect().x, c.buttonX);
        EXPECT_LE(value->GetRect().x + value->GetRect().width, c.width);
    }
}

TEST(GridSizerLayout, MakeSingleColumnReadsTheGridInOrder) {
    Container box("box");
    auto* grid = new GridSizer;
    box.SetSizer(grid);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 3; ++column)
            grid->AddAt(WithMin(1, 1), row, column);
    grid->MakeSingleColumn();
    // The cells were added row by row, so index 5 is the cell at 1 × 3 + 2, and its new row is
    // that same number.
    const GridItem& item = grid->GetItems()[5]; // was column 2, row 1
    EXPECT_EQ(item.column, 0);
    EXPECT_EQ(item.row, 5);
}

TEST_F(RootTest, GridClearAndDestroyDetachesAndDeletesAtTheNextEvent) {
    auto* box = new Container("box");
    root->AddChild(box);
    auto* grid = new GridSizer;
    box->SetSizer(grid);
    grid->Add(WithMin(1, 1), 0);
    grid->Add(WithMin(1, 1), 1);
    grid->ClearAndDestroy();
    EXPECT_TRUE(box->GetChildren().empty());
    EXPECT_TRUE(grid->GetItems().empty());
    // ClearAndDestroy detaches the cells at once but puts off deleting them until the root takes
    // its next event. This key is that event.
    SendToRoot(Event(kEventKeyDown, nullptr));
}

TEST(FormSizerArrange, OwnerWithoutHeightLeavesEveryChildAlone) {
    Container box("box");
    box.SetRect({0, 0, 200, 0});
    auto* form = new FormSizer;
    box.SetSizer(form);
    Component* field = Placed(WithMin(kUnsetSize, 20), 3, 4, 5, 6);
    // Add arranges the form straight away; with no height to work in it returns before touching
    // the rectangle.
    form->Add(field, nullptr);
    EXPECT_EQ(field->GetRect().x, 3);
    EXPECT_EQ(field->GetRect().height, 6);
}

TEST(FormSizerArrange, RowsFlowIntoTheSecondColumnWhenTheFirstIsFull) {
    Container box("box");
    box.SetRect({0, 0, 400, 60});
    auto* form = new FormSizer;
    box.SetSizer(form);
    // The settings come before the rows because each Add arranges with what is set by then; no
    // UpdateSize follows.
    form->SetSpacing(5);
    form->SetMargin(0);
    form->SetMaxColumns(2);
    std::vector<Component*> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(WithMin(kUnsetSize, 20));
        form->Add(rows.back(), nullptr);
    }
    // total 1 + 5 × 25 = 126: three columns wanted, two allowed, 200 wide.
    EXPECT_EQ(Xs(rows), (std::vector<float>{0, 0, 200, 200, 200}));
    EXPECT_EQ(rows[0]->GetRect().y, 0);
    EXPECT_EQ(rows[1]->GetRect().y, 25);
    EXPECT_EQ(rows[2]->GetRect().y, 0);
    // The first column holds two rows, ending at 45, as a third would end at 70 in a height of 60.
    // The last allowed column takes the remaining three even so, and its third row runs past the
    // bottom.
    EXPECT_EQ(rows[4]->GetRect().y, 50);
    EXPECT_EQ(rows[0]->GetRect().width, 180);
}

TEST(FormSizerArrange, LabelSitsCentredOnItsRowBeforeTheField) {
    Container box("box");
    box.SetRect({0, 0, 300, 200});
    auto* form = new FormSizer;
    box.SetSizer(form);
    form->SetSpacing(4);
    form->SetMargin(10);
    form->SetMaxColumns(1);
    Component* label = WithMin(50, 10);
    Component* field = WithMin(kUnsetSize, 30);
    form->Add(field, label);
    EXPECT_EQ(label->GetRect().x, 10);
    // The row is as high as the field, 30, so the label of 10 sits (30 - 10) / 2 = 10 below the
    // row's top at 10.
    EXPECT_EQ(label->GetRect().y, 20);
    EXPECT_EQ(label->GetRect().width, 50);
    // The margin of 10, the label's 50 and the spacing of 4.
    EXPECT_EQ(field->GetRect().x, 64);
    EXPECT_EQ(field->GetRect().y, 10);
    EXPECT_EQ(field->GetRect().width, 300 - 20 - 20 - 50 - 4);
    EXPECT_EQ(field->GetRect().height, 30);
}

TEST(FormSizerArrange, NoUsableHeightOrColumnLimitGivesOneColumn) {
    struct Case {
        const char* what;
        float height;
        int32_t margin, maxColumns;
    };
    // In the first case the two margins of 10 use up the whole height of 20. The other two limit
    // the columns to none or fewer, which has to count as one.
    for (const Case& c : {Case{"margins eat the height", 20, 10, 3}, Case{"no column allowed", 60, 0, 0},
                          Case{"negative column limit", 60, 0, -2}}) {
        Container box("box");
        box.SetRect({0, 0, 400, c.height});
        auto* form = new FormSizer;
        box.SetSizer(form);
        form->SetMargin(c.margin);
        form->SetMaxColumns(c.maxColumns);
        std::vector<Component*> rows;
        for (int i = 0; i < 5; ++i) {
            rows.push_back(WithMin(kUnsetSize, 20));
            form->Add(rows.back(), nullptr);
        }
        // One shared x shows that the five rows stayed in one column, although they are higher
        // than the container.
        for (const Component* row : rows)
            EXPECT_EQ(row->GetRect().x, float(c.margin)) << c.what;
        EXPECT_EQ(rows[0]->GetRect().width, 400 - 2 * c.margin - 20) << c.what;
    }
}

TEST(SizedContainers, ContainerTakesTheSizersMinimumUnlessItsOwnIsFixed) {
    Container box("box");
    auto* column = new AlignSizer(1);
    box.SetSizer(column);
    column->Add(WithMin(40, 10));
    column->Add(WithMin(30, 15));
    box.Layout();
    EXPECT_EQ(box.GetMinSize().width, 40);
    EXPECT_EQ(box.GetMinSize().height, 25);
    // A minimum set by hand stays: the next Layout no longer writes the sizer's 40 over it.
    box.SetMinSize(10, 10);
    box.Layout();
    EXPECT_EQ(box.GetMinSize().width, 10);
}

TEST(SizedContainers, CssContainerPassesItsPaddingAndFixedMinimumWidth) {
    // The scale is global, so it is set back to 1 at the end, and the checks in between are
    // EXPECTs that do not leave the test early.
    SetUiScale(1.5f);
    CssContainer box("panel");
    box.paddingLeft = 4;
    box.paddingTop = 6;
    auto* column = new AlignSizer(1);
    box.SetSizer(column);
    column->Add(WithMin(40, 10));
    box.SetFixedMinWidth(100);
    box.Layout();
    EXPECT_EQ(column->padding.left, 4);
    // The fixed width is scaled, 100 × 1.5, and wins over the 40 + 4 that the content needs. The
    // paddings are taken as they are: the height is 10 + 6.
    EXPECT_EQ(box.GetMinSize().width, 150);
    EXPECT_EQ(box.GetMinSize().height, 16);
    SetUiScale(1.0f);
}

} // namespace
