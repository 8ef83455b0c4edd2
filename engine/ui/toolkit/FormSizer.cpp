/*
 * Lays out rows of labels and fields from top to bottom and starts a further column when the
 * height runs out. Arrange first estimates how tall the rows would be in one column, which also
 * lays out the fields and labels it will read, then derives the column count and places each row.
 * Both passes skip rows by the same RowShown test, so hidden rows take no space in either.
 */
#include "ui/toolkit/FormSizer.h"

#include "ui/toolkit/Container.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kColumnGap = 20;
constexpr int32_t kUnsetRowHeight = 30;

} // namespace

void FormSizer::Add(Component* field, Component* label) {
    items.push_back({label, field, nullptr});
    AdoptComponent(field);
    if (label != nullptr) AdoptComponent(label);
    Arrange();
}

void FormSizer::AddSizer(Sizer* nested, Component* label) {
    AdoptSizer(nested);
    items.push_back({label, nullptr, nested});
    if (label != nullptr) AdoptComponent(label);
    Arrange();
}

// The field or nested sizer decides, not the label. A row with neither counts as hidden, which is
// why the other methods may use item.sizer unchecked once field is null.
bool FormSizer::RowShown(const FormItem& item) const {
    if (item.field != nullptr) return item.field->visible;
    return item.sizer != nullptr && item.sizer->IsShown();
}

int32_t FormSizer::EstimateTotalHeight() {
    // With spacing 4 and rows 30 and 20 high the result is 1 + 34 + 24 = 59.
    int32_t total = 1;
    for (const FormItem& item : items) {
        if (!RowShown(item)) continue;
        float h = 0;
        if (item.field != nullptr) {
            item.field->Layout();
            h = item.field->minSize.height;
        } else {
            item.sizer->CalcMin();
            h = item.sizer->minSize.height;
        }
        if (h == kUnsetSize) h = 0;
        total = int32_t(float(spacing) + h + float(total));
        if (item.label != nullptr) item.label->Layout();
    }
    return total;
}

int32_t FormSizer::ColumnCount(int32_t total, float availableHeight) const {
    // Without a usable height or column limit there is one column.
    if (availableHeight <= 0 || maxColumns < 1) return 1;
    // Rounded up: a total of 250 in a height of 100 wants 3 columns, and maxColumns 2 reduces that
    // to 2.
    const int32_t wanted = int32_t(std::ceil(float(total) / availableHeight));
    return std::max(1, std::min(wanted, maxColumns));
}

void FormSizer::Arrange() {
    // Add gets here after every row, possibly before the owner has a size; nothing is measured or
    // placed then.
    if (owner == nullptr || owner->width == 0 || owner->height == 0) return;
    float areaX = 0, areaY = 0, areaW = owner->width, areaH = owner->height;
    // A nested sizer works inside the rect its parent gave it; a top one takes the whole owner.
    if (parent != nullptr) {
        areaX = float(rect.x);
        areaY = float(rect.y);
        areaW = float(rect.width);
        areaH = float(rect.height);
    }
    const float left = areaX + float(margin);
    const float top = float(margin) + areaY;
    const float availableWidth = areaW - float(2 * margin);
    const float availableHeight = areaH - float(2 * margin);

    // The estimate has to run before the loop below, because it refreshes the minSize values the
    // loop reads.
    int32_t columnsLeft = ColumnCount(EstimateTotalHeight(), availableHeight);
    const int32_t columnWidth = int32_t(availableWidth / float(columnsLeft));
    const int32_t fieldWidth = columnWidth - kColumnGap;

    int32_t x = int32_t(left);
    int32_t y = int32_t(top);
    for (const FormItem& item : items) {
        if (!RowShown(item)) continue;
        const float minHeight =
            item.field != nullptr ? item.field->minSize.height : item.sizer->minSize.height;
        const int32_t h = minHeight == kUnsetSize ? kUnsetRowHeight : int32_t(minHeight);
        // The last column never wraps, so its rows go on downwards however many are left.
        if (float(y + h) >= availableHeight && columnsLeft > 1) {
            x += columnWidth;
            --columnsLeft;
            y = int32_t(top);
        }
        UiRect cell{float(x), float(y), float(fieldWidth), float(h)};
        if (item.label != nullptr) {
            Component& label = *item.label;
            label.width = label.minSize.width;
            label.height = label.minSize.height;
            label.x = float(x);
            // Centres the label on the row: with y 40, h 30 and a label 16 high it lands at 55 - 8
            // = 47.
            label.y = float(y + h / 2) - 0.5f * label.minSize.height;
            label.UpdateSize();
            // The field gets what the label leaves: of a fieldWidth of 180, a label of 60 and
            // spacing 5 leave 115.
            cell.x = float(x) + label.width + float(spacing);
            cell.width = float(fieldWidth) - label.width - float(spacing);
        }
        if (item.field != nullptr) {
            item.field->SetRect(cell);
            item.field->UpdateSize();
        } else {
            SetNestedRect(*item.sizer, cell);
            item.sizer->Arrange();
        }
        y = y + h + spacing;
    }
}

void FormSizer::DrawDebug() {
    std::vector<Component*> components;
    for (const FormItem& item : items) {
        components.push_back(item.label);
        components.push_back(item.field);
    }
    DrawDebugItems(components, {});
}
