#include "window/ObjectAtPoint.h"

#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/ListBox.h"
#include "window/TreeView.h"

UiRect RootRectOf(Component& component) {
    int32_t left = 0;
    int32_t top = 0;
    component.LocalToScreen(left, top, false);
    return {float(left), float(top), component.width, component.height};
}

int64_t ListRowAtPoint(ListBox& list, float rootX, float rootY, UiRect& rect) {
    const UiRect own = RootRectOf(list);
    if (rootX < own.x || rootY < own.y || rootX >= own.x + own.width || rootY >= own.y + own.height) return -1;
    DataProvider* provider = list.GetDataProvider();
    const int64_t row = list.ItemAt(int32_t(rootY - own.y));
    if (row < 0 || provider == nullptr || row >= int64_t(provider->GetCount(false))) return -1;
    const UiRect local = list.ItemRect(row);
    rect = {own.x + local.x, own.y + local.y, local.width, local.height};
    return row;
}

TreeItem* TreeRowAtPoint(TreeView& tree, float rootY, UiRect& rect) {
    const UiRect own = RootRectOf(tree);
    const int32_t y = int32_t(rootY - own.y);
    if (y < 0 || y >= int32_t(own.height)) return nullptr;
    TreeItem* hit = tree.HitTest(y);
    if (hit == nullptr) return nullptr;
    // The tree tells rows apart by their items: the row spans the points
    // that hit the same item.
    int32_t top = y;
    while (top > 0 && tree.HitTest(top - 1) == hit) --top;
    int32_t bottom = y;
    while (bottom + 1 < int32_t(own.height) && tree.HitTest(bottom + 1) == hit) ++bottom;
    rect = {own.x, own.y + float(top), own.width, float(bottom - top + 1)};
    return hit;
}
