/*
 * Arranges components and nested sizers in a table of columns and rows. Measure records in table
 * the minimum size and row index of each item that takes part, and Place turns these into pixel
 * rects. Arrange does both, while ArrangeMeasured only places, so a measuring pass such as CalcMin
 * must have run since the items last changed. The per-item lists in table run parallel to items,
 * and Place indexes them by the same position.
 */
#include "ui/toolkit/GridSizer.h"

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/DeferredDeletion.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The sum of the minimums, or unset as soon as one of them is.
float SumOrUnset(const std::vector<int32_t>& minimums) {
    float total = 0;
    for (int32_t m : minimums) {
        if (float(m) == kUnsetSize) return kUnsetSize;
        total += float(m);
    }
    return total;
}

} // namespace

void GridSizer::Add(Component* c, int32_t column, int32_t flags) {
    AddAt(c, currentRow, column, flags);
}

void GridSizer::AddSizer(Sizer* nested, int32_t column, int32_t flags) {
    AddSizerAt(nested, currentRow, column, flags);
}

void GridSizer::AddAt(Component* c, int32_t row, int32_t column, int32_t flags) {
    items.push_back({column, row, flags, c, nullptr});
    AdoptComponent(c);
}

void GridSizer::AddSizerAt(Sizer* nested, int32_t row, int32_t column, int32_t flags) {
    AdoptSizer(nested);
    items.push_back({column, row, flags, nullptr, nested});
}

void GridSizer::Clear() {
    // The items point at these sizers, so both lists have to be emptied along with the deletion.
    for (Sizer* nested : ownedSizers)
        delete nested;
    ownedSizers.clear();
    items.clear();
}

void GridSizer::ClearAndDestroy() {
    for (const GridItem& item : items) {
        if (item.component == nullptr) continue;
        // A component leaves its parent before it is queued for deletion, and Clear comes last
        // because this loop still reads the items.
        if (Container* holder = item.component->GetParent()) holder->Detach(item.component);
        DeleteLater(item.component);
    }
    Clear();
}

void GridSizer::MakeSingleColumn() {
    // The column count must be final before the first row is rewritten. With 2 columns, row 1
    // column 0 becomes row 2, and row 1 column 1 becomes row 3.
    int32_t columns = 1;
    for (const GridItem& item : items)
        columns = std::max(columns, ColumnOf(item) + 1);
    for (GridItem& item : items) {
        item.row = item.row * columns + ColumnOf(item);
        item.column = 0;
    }
}

// One shown item is enough; an empty grid counts as hidden.
bool GridSizer::IsShown() const {
    for (const GridItem& item : items) {
        if (item.component != nullptr ? item.component->visible : item.sizer->IsShown()) return true;
    }
    return false;
}

void GridSizer::Measure() {
    Table& t = table;
    t.columns = 1;
    t.rows.clear();
    t.rowIndexOf.assign(items.size(), -1);
    t.itemMin.assign(items.size(), UiSize{});
    for (size_t i = 0; i < items.size(); ++i) {
        const GridItem& item = items[i];
        UiSize m;
        const bool takesPart =
            item.component != nullptr ? MeasureComponent(*item.component, m) : MeasureSizer(*item.sizer, m);
        if (!takesPart) continue;
        t.itemMin[i] = m;
        // Only marks the item as taking part; the real index is known once the rows are sorted.
        t.rowIndexOf[i] = 0;
        t.columns = std::max(t.columns, ColumnOf(item) + 1);
        t.rows.push_back(item.row);
    }
    // Gaps between row numbers take no space: rows 5, 2, 5 become 2, 5, and an item of row 5 gets
    // index 1.
    std::sort(t.rows.begin(), t.rows.end());
    t.rows.erase(std::unique(t.rows.begin(), t.rows.end()), t.rows.end());
    // A grid without items that take part still has one row and one column, both with minimum 0.
    const size_t rowCount = std::max<size_t>(1, t.rows.size());
    t.columnMin.assign(size_t(t.columns), 0);
    t.rowMin.assign(rowCount, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        if (t.rowIndexOf[i] == -1) continue;
        const int32_t rowIndex =
            int32_t(std::lower_bound(t.rows.begin(), t.rows.end(), items[i].row) - t.rows.begin());
        t.rowIndexOf[i] = rowIndex;
        int32_t& colMin = t.columnMin[size_t(ColumnOf(items[i]))];
        int32_t& rowMin = t.rowMin[size_t(rowIndex)];
        colMin = std::max(colMin, int32_t(t.itemMin[i].width));
        rowMin = std::max(rowMin, int32_t(t.itemMin[i].height));
    }
}

void GridSizer::CalcMin() {
    Measure();
    minSize = {SumOrUnset(table.columnMin), SumOrUnset(table.rowMin)};
}

// A minimum of 0 or unset makes a track flexible. Minimums 50, 0, 0 in a length of 250 give 50,
// 100, 100; the remainder of the division stays unused.
std::vector<int32_t> GridSizer::TrackSizes(const std::vector<int32_t>& minimums, int32_t length) {
    std::vector<int32_t> sizes(minimums.size(), -1);
    int32_t flexible = 0;
    for (size_t i = 0; i < minimums.size(); ++i) {
        if (minimums[i] == 0 || float(minimums[i]) == kUnsetSize) {
            ++flexible;
            continue;
        }
        sizes[i] = minimums[i];
        length -= minimums[i];
    }
    // With no flexible track the divisor is 1, which avoids a division by zero; the share is then
    // given to none.
    const int32_t share = length / std::max(1, flexible);
    for (int32_t& size : sizes)
        if (size == -1) size = share;
    return sizes;
}

std::vector<int32_t> GridSizer::FitWidths(std::vector<int32_t> widths, int32_t length) {
    int32_t total = 0;
    for (int32_t w : widths)
        total += std::max(0, w);
    if (total <= length || length <= 0) return widths;
    // The widest columns (the value fields, next to their short labels)
    // give up width first: the cap is lowered until the columns fit.
    std::vector<int32_t> sorted = widths;
    std::sort(sorted.begin(), sorted.end(), std::greater<int32_t>());
    int32_t capped = 0, cap = 0;
    // Each step caps one more of the widest columns. For 100, 60, 20 in 120, capping the first
    // alone would need 40, less than the next column's 60, so two are capped: (120 - 20) / 2 = 50,
    // giving 50, 50, 20.
    for (size_t i = 0; i < sorted.size(); ++i) {
        const int32_t rest = total - capped - sorted[i];
        const int32_t wanted = (length - rest) / int32_t(i + 1);
        const int32_t next = i + 1 < sorted.size() ? sorted[i + 1] : 0;
        // A cap below the next width would leave that column wider than the capped ones, so it has
        // to join them first.
        if (wanted >= next) {
            cap = std::max(0, wanted);
            break;
        }
        capped += sorted[i];
    }
    for (int32_t& w : widths)
        w = std::min(w, cap);
    return widths;
}

void GridSizer::Arrange() {
    Measure();
    Place();
}

void GridSizer::ArrangeMeasured() {
    Place();
}

void GridSizer::Place() {
    int32_t left = 0, top = 0, innerWidth = 0, innerHeight = 0;
    InnerRect(left, top, innerWidth, innerHeight);
    std::vector<int32_t> widths = TrackSizes(table.columnMin, innerWidth);
    if (narrowsToFit) widths = FitWidths(std::move(widths), innerWidth);
    const std::vector<int32_t> heights = TrackSizes(table.rowMin, innerHeight);
    // Running sums with one element more than there are tracks: widths 50, 100, 100 give the
    // starts 0, 50, 150, 250.
    std::vector<int32_t> columnStart(widths.size() + 1, 0);
    for (size_t i = 0; i < widths.size(); ++i)
        columnStart[i + 1] = columnStart[i] + widths[i];
    std::vector<int32_t> rowStart(heights.size() + 1, 0);
    for (size_t i = 0; i < heights.size(); ++i)
        rowStart[i + 1] = rowStart[i] + heights[i];

    for (size_t i = 0; i < items.size(); ++i) {
        const int32_t rowIndex = table.rowIndexOf[i];
        // Items that took no part in measuring keep their old rect. For the others Measure has
        // made the table wide enough, so the column index below is in range.
        if (rowIndex == -1) continue;
        const GridItem& item = items[i];
        const size_t column = size_t(ColumnOf(item));
        const UiRect cell{float(left + columnStart[column]), float(top + rowStart[size_t(rowIndex)]),
                          float(widths[column]), float(heights[size_t(rowIndex)])};
        if (item.sizer != nullptr) {
            // The nested sizer needs its rect before it places its own items.
            SetNestedRect(*item.sizer, cell);
            // Measured with this table, before any item was placed.
            item.sizer->ArrangeMeasured();
            continue;
        }
        Component& c = *item.component;
        const UiSize wanted = table.itemMin[i];
        const CssSkinnedObject* skin = c.GetSkinned();
        const float ml = skin != nullptr ? skin->marginLeft : 0, mr = skin != nullptr ? skin->marginRight : 0;
        const float mt = skin != nullptr ? skin->marginTop : 0, mb = skin != nullptr ? skin->marginBottom : 0;
        // The wanted size is cut to the cell before the margins come off: a cell of 40, a wanted
        // width of 60 and margins of 5 on both sides leave 30.
        float w = std::min(cell.width, float(int32_t(wanted.width))) - ml - mr;
        float h = std::min(cell.height, float(int32_t(wanted.height))) - mt - mb;
        // A set minSize also acts as an upper limit, so a component does not grow to fill a wider
        // cell.
        if (c.minSize.width != kUnsetSize) w = std::min(w, c.minSize.width);
        if (c.minSize.height != kUnsetSize) h = std::min(h, c.minSize.height);
        c.SetRect({cell.x + ml, cell.y + mt, w, h});
        c.UpdateSize();
    }
}

void GridSizer::DrawDebug() {
    DrawDebugOf(items);
}
