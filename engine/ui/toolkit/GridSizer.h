#pragma once

// Cells addressed by column and row: radio-button groups and the editor's
// grids of labels and value fields. Only the row numbers that occur are
// laid out, in ascending order. A column (or row) whose widest item has a
// set minimum is fixed at it; the others share what is left. Components sit
// at their cell's top-left corner, never wider than their minimum. A grid
// that narrowsToFit narrows its widest columns first when the fixed ones are
// wider together than the grid.

#include "ui/toolkit/Sizer.h"

struct GridItem {
    int32_t column = 0;
    int32_t row = 0;
    int32_t flags = 0; // kept with the item; no layout step reads it
    Component* component = nullptr;
    Sizer* sizer = nullptr;
};

class GridSizer : public Sizer {
public:
    GridSizer() = default;

    // In currentRow; c becomes a child of the owner container.
    void Add(Component* c, int32_t column, int32_t flags = 0);
    void AddSizer(Sizer* nested, int32_t column, int32_t flags = 0);
    void AddAt(Component* c, int32_t row, int32_t column, int32_t flags = 0);
    void AddSizerAt(Sizer* nested, int32_t row, int32_t column, int32_t flags = 0);
    // Deletes nested sizers and empties the list; components stay children.
    void Clear();
    // As Clear, and the components leave the owner and go to deferred
    // deletion.
    void ClearAndDestroy();
    // One column in reading order: row = row × columns + column.
    void MakeSingleColumn();
    const std::vector<GridItem>& GetItems() const { return items; }

    void Arrange() override;
    void ArrangeMeasured() override;
    void CalcMin() override;
    bool IsShown() const override;
    void DrawDebug() override;

    int32_t currentRow = 0; // the row of Add and AddSizer
    // For a row of value fields beside short labels: the fields narrow
    // instead of the last ones passing the grid's edge.
    bool narrowsToFit = false;

private:
    // The measured table: column count, the rows that occur, per column and
    // per row index the largest minimum, per item its row index or -1.
    struct Table {
        int32_t columns = 1;
        std::vector<int32_t> rows;
        std::vector<int32_t> columnMin;
        std::vector<int32_t> rowMin;
        std::vector<int32_t> rowIndexOf;
        std::vector<UiSize> itemMin;
    };

    std::vector<GridItem> items;
    Table table; // reused

    void Measure();
    // Places the items by the measured table, nested sizers by the
    // measures they took with it.
    void Place();
    static int32_t ColumnOf(const GridItem& item) { return item.column < 0 ? 0 : item.column; }
    // Fixed tracks keep their minimum; the rest share the remaining length.
    static std::vector<int32_t> TrackSizes(const std::vector<int32_t>& minimums, int32_t length);
    // Columns wider together than length are narrowed, the widest first.
    static std::vector<int32_t> FitWidths(std::vector<int32_t> widths, int32_t length);
};
