/*
 * Finds the data object at a point by climbing from the component there towards the root, which is
 * itself not asked. A list box is resolved by cell and row through its data provider, other
 * widgets through ObjectAtPointSource. The first widget able to answer ends the climb.
 */
#include "application/FindObjectAtPoint.h"

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ListBox.h"
#include "window/ObjectAtPoint.h"

namespace {

void SetRect(float rect[4], const UiRect& shown) {
    rect[0] = shown.x;
    rect[1] = shown.y;
    rect[2] = shown.width;
    rect[3] = shown.height;
}

// A list whose item source names its rows' objects: the object in the
// cell under the point, else the row's; nothing below the last row.
TTesObjRef RowObjectAtPoint(ListBox& list, RowObjectSource& rows, float x, float y, float rect[4]) {
    UiRect row;
    const int64_t index = ListRowAtPoint(list, x, y, row);
    if (index < 0) return TTesObjRef();
    int32_t left = 0;
    int32_t width = 0;
    const TTesObjRef cell = rows.CellObject(index, int32_t(x - row.x), left, width);
    if (!cell.IsEmpty()) {
        // The cell's left edge counts from the row's: a row at 10 with a cell at 40 gives 50.
        SetRect(rect, {row.x + float(left), row.y, float(width), row.height});
        return cell;
    }
    SetRect(rect, row);
    return rows.RowObject(index);
}

} // namespace

TTesObjRef FindObjectAtPoint(BaseContainer* root, float x, float y, float rect[4]) {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (root == nullptr) return TTesObjRef();
    for (Component* at = root->FindComponentAt(x, y); at != nullptr && at != root; at = at->GetParent()) {
        // A list that is an ObjectAtPointSource itself answers below instead of through its rows.
        if (auto* list = dynamic_cast<ListBox*>(at);
            list != nullptr && dynamic_cast<ObjectAtPointSource*>(at) == nullptr)
            if (auto* rows = dynamic_cast<RowObjectSource*>(list->GetDataProvider()))
                return RowObjectAtPoint(*list, *rows, x, y, rect);
        auto* source = dynamic_cast<ObjectAtPointSource*>(at);
        if (source == nullptr) continue;
        TTesObjRef object;
        UiRect shown;
        // A refusal is final: no ancestor is asked, and the rectangle stays zero.
        if (!source->ObjectAtPoint(x, y, object, shown)) return TTesObjRef();
        SetRect(rect, shown);
        return object;
    }
    return TTesObjRef();
}
