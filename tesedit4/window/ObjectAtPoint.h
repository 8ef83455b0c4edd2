#pragma once

// What a widget that shows data objects tells about the point under the
// pointer: the object shown there and the rectangle of the row or widget
// that shows it, both in root coordinates. Lists, trees, combos and link
// fields answer it; the editor's object finder walks from the widget under
// a point up to the first one that does.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/UiGeometry.h"

#include <cstdint>

class Component;
class ListBox;
class TreeItem;
class TreeView;

class ObjectAtPointSource {
public:
    virtual ~ObjectAtPointSource() = default;
    // False, and nothing set, when no object is shown at the point.
    virtual bool ObjectAtPoint(float rootX, float rootY, TTesObjRef& object, UiRect& rect) = 0;
};

// The item source of a list that shows data objects: the object of a row,
// and of the cell at x (from the row's left edge) within it, with the
// cell's left edge and width; an empty handle where no object is shown.
class RowObjectSource {
public:
    virtual ~RowObjectSource() = default;
    virtual TTesObjRef RowObject(int64_t row) = 0;
    virtual TTesObjRef CellObject(int64_t, int32_t, int32_t&, int32_t&) { return TTesObjRef(); }
};

// The component's rectangle in root coordinates.
UiRect RootRectOf(Component& component);
// The row of the list under a point in root coordinates (-1 for none) and
// that row's rectangle in root coordinates.
int64_t ListRowAtPoint(ListBox& list, float rootX, float rootY, UiRect& rect);
// The item of the tree under a point in root coordinates (null for none)
// and its row's rectangle in root coordinates.
TreeItem* TreeRowAtPoint(TreeView& tree, float rootY, UiRect& rect);
