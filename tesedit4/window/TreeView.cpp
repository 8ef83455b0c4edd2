/*
 * Holds a tree of items under a root that is never drawn and shows its expanded part as rows of
 * equal height in a scrolled view. Hit testing, item positions, row counting and drawing go
 * through the shown children in the same order, so a change to one must be matched in the others.
 * The selection and the hot item are bare pointers into the tree, which the destroying calls
 * clear. Changes of structure only mark the row counts stale, and the next Layout or Draw counts
 * again. While a rename runs, events go to Renaming instead of the tree.
 */
#include "window/TreeView.h"

#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr int32_t kKeyF2 = 86;

// Starts at -1 because the hidden root is among the parents: a top-level item has depth 0, its
// child 1. The root itself and a detached item are raised to 0.
int32_t Depth(const TreeItem* item) {
    int32_t depth = -1;
    for (const TreeItem* it = item->parent; it != nullptr; it = it->parent)
        ++depth;
    return std::max(depth, 0);
}

// An item counts as below itself, which Forget relies on to clear a pointer to the very item that
// goes.
bool IsBelow(const TreeItem* item, const TreeItem* ancestor) {
    for (const TreeItem* it = item; it != nullptr; it = it->parent)
        if (it == ancestor) return true;
    return false;
}

int32_t IndexIn(const TreeItem* parent, const TreeItem* item) {
    const auto found = std::find(parent->children.begin(), parent->children.end(), item);
    return found == parent->children.end() ? -1 : int32_t(found - parent->children.begin());
}

// Counts the rows the drawing walks (hidden ones take no line) and notes each
// expanded item's share.
int32_t CountShownRows(TreeItem* item) {
    int32_t rows = 0;
    for (TreeItem* child : item->children) {
        // A hidden item takes its whole subtree with it, whatever the children's own flags say.
        if (!child->shown) continue;
        ++rows;
        // An expanded item with two children, the first of them expanded with three leaves, gets 2
        // + 3 = 5. Items inside a collapsed one keep an old count; DrawRows reads the count of
        // expanded items only, and expanding marks the counts stale.
        if (child->expanded) rows += CountShownRows(child);
    }
    item->rowsBelow = rows;
    return rows;
}

// The loop walks the list itself, so a handler must not add to it or remove from it.
void Run(const std::vector<std::function<void()>>& handlers) {
    for (const std::function<void()>& handler : handlers)
        handler();
}

void Run(const std::vector<std::function<void(TreeItem*)>>& handlers, TreeItem* item) {
    for (const std::function<void(TreeItem*)>& handler : handlers)
        handler(item);
}

// Walks the rows of item's children from top on; visit answers true to stop.
template <class Visit> bool WalkRows(const TreeItem* item, int32_t depth, int32_t& top, int32_t rowH, Visit& visit) {
    for (TreeItem* child : item->children) {
        if (!child->shown) continue;
        if (visit(child, depth, top)) return true;
        // The running top is shared with the recursion, so the next sibling goes on below the last
        // row of this subtree.
        top += rowH;
        if (child->expanded && WalkRows(child, depth + 1, top, rowH, visit)) return true;
    }
    return false;
}

} // namespace

TreeItem::TreeItem(const std::string& text, int32_t image, void* data)
    : text(text), image(image), data(data), cache(NewTrackedBuffer()) {}

// Frees the whole subtree but does not take the item out of its parent's list; the caller has to
// do that.
TreeItem::~TreeItem() {
    for (TreeItem* child : children)
        delete child;
    ReleaseTrackedBuffer(cache);
}

TreeView::TreeView() : Container("treeview"), CssSkinnedObject(this), renameBox(new TextBox) {
    EnableDoubleClick();
    renameBox->SetSingleLine(true);
}

TreeView::~TreeView() {
    delete root;
    delete renameBox;
}

int32_t TreeView::LineHeight() const {
    return itemStyle.font != nullptr ? itemStyle.font->GetLineHeight() : 0;
}

// The sum is truncated once at the end: paddings of 3 and 3 with a line of 16 give 22. Without a
// font only the paddings remain.
int32_t TreeView::GetRowHeight() const {
    return int32_t(itemStyle.paddingTop + itemStyle.paddingBottom + float(LineHeight()));
}

int32_t TreeView::Indent() const {
    return int32_t(10.0f * UiScale());
}

// Must run before the item is freed, since the test climbs the parent links from the selection and
// the hot item through the subtree that is about to go.
void TreeView::Forget(const TreeItem* item) {
    if (selection != nullptr && IsBelow(selection, item)) selection = nullptr;
    if (hotItem != nullptr && IsBelow(hotItem, item)) hotItem = nullptr;
}

// Returns the new hidden root, the parent for top-level items. All item pointers taken earlier are
// dead after this.
TreeItem* TreeView::DeleteAllItems() {
    DestroyRoot();
    root = new TreeItem("", 0, nullptr);
    return root;
}

void TreeView::DestroyRoot() {
    selection = nullptr;
    hotItem = nullptr;
    // A running rename ends without a commit, as the item it would write to is about to be freed.
    editing = false;
    delete root;
    root = nullptr;
    RowsChanged();
}

TreeItem* TreeView::AppendItem(TreeItem* parent, const std::string& text, int32_t image, void* data) {
    return InsertItem(parent, parent->children.size(), text, image, data);
}

TreeItem* TreeView::InsertItem(TreeItem* parent, size_t position, const std::string& text, int32_t image,
                               void* data) {
    auto* item = new TreeItem(text, image, data);
    item->parent = parent;
    // A position past the end appends; the vector may not insert beyond its end.
    position = std::min(position, parent->children.size());
    parent->children.insert(parent->children.begin() + ptrdiff_t(position), item);
    RowsChanged();
    return item;
}

// Only detaches: the item and its subtree stay alive and belong to the caller, and the selection
// and the hot item may still point there. DestroyItem is the call that also frees. The root has no
// parent and is refused.
void TreeView::DeleteItem(TreeItem* item) {
    if (item->parent == nullptr) return;
    const int32_t index = IndexIn(item->parent, item);
    if (index < 0) return;
    item->parent->children.erase(item->parent->children.begin() + index);
    item->parent = nullptr;
    RowsChanged();
}

void TreeView::DestroyItem(TreeItem* item) {
    if (item == nullptr || item->parent == nullptr) return;
    Forget(item);
    DeleteItem(item);
    delete item;
}

// The item itself stays, with its expanded flag unchanged.
void TreeView::DeleteChildren(TreeItem* item) {
    for (TreeItem* child : item->children) {
        Forget(child);
        delete child;
    }
    item->children.clear();
    RowsChanged();
}

// Marking is cheap, so filling a tree with many inserts costs one count at the next Layout or
// Draw.
void TreeView::RowsChanged() {
    rowCountsStale = true;
}

int32_t TreeView::CountRows() {
    rowCountsStale = false;
    return root == nullptr ? 0 : CountShownRows(root);
}

// Runs no onExpand or onCollapse handlers; the key and mouse code does that before it calls here.
void TreeView::SetExpanded(TreeItem* item, bool value) {
    item->expanded = value;
    RowsChanged();
}

void TreeView::SetShown(TreeItem* item, bool value) {
    item->shown = value;
    RowsChanged();
}

TreeItem* TreeView::FirstChild(TreeItem* item) const {
    return item->children.empty() ? nullptr : item->children.front();
}

TreeItem* TreeView::NextSibling(TreeItem* parent, TreeItem* item) const {
    if (parent == nullptr) return nullptr;
    const int32_t index = IndexIn(parent, item);
    if (index < 0 || size_t(index) + 1 >= parent->children.size()) return nullptr;
    return parent->children[size_t(index) + 1];
}

void TreeView::SetItemText(TreeItem* item, const std::string& text) {
    item->text = text;
    // An emptied cache makes the next drawing lay the text out again.
    item->cache->count = 0;
}

void TreeView::AddItemSpan(TreeItem* item, int32_t first, int32_t end, int32_t colour) {
    if (first >= end) return;
    region span;
    span.start = first;
    span.end = end;
    span.colour = colour;
    // Keeps the spans sorted by start. A new span goes behind those with the same start: 2, 5 and
    // a new 2 become 2, 2, 5 with the new one second.
    auto at = item->spans.begin();
    while (at != item->spans.end() && at->start <= first) ++at;
    item->spans.insert(at, span);
    item->cache->count = 0;
}

void TreeView::SortChildren(TreeItem* item,
                            const std::function<bool(const TreeItem*, const TreeItem*)>& before) {
    // Items that compare equal keep their order. The comparison must be strict, answering false
    // for equal items, as the standard sort demands.
    std::stable_sort(item->children.begin(), item->children.end(), before);
    RowsChanged();
}

void TreeView::Expand(TreeItem* item, bool all) {
    // A leaf is not marked expanded, so children it gets later start out closed.
    if (item->children.empty()) return;
    SetExpanded(item, true);
    if (!all) return;
    for (TreeItem* child : item->children)
        Expand(child, true);
}

void TreeView::ExpandAll() {
    if (root == nullptr) return;
    for (TreeItem* child : root->children)
        Expand(child, true);
}

void TreeView::NotifySelection() {
    Run(onSelectionChanged);
}

void TreeView::Select(TreeItem* item) {
    selection = item;
    NotifySelection();
}

// Finds the row at y in the view's coordinates, so the scroll offset is the top of the first row.
// The below flag is written on a hit only, and the caller must set it beforehand. With a line of
// 16 and a row at 44, y 52 is still the upper half and 53 the lower.
TreeItem* TreeView::HitTest(int32_t y, bool* below) const {
    if (root == nullptr) return nullptr;
    const int32_t line = LineHeight();
    const int32_t rowH = GetRowHeight();
    TreeItem* hit = nullptr;
    auto visit = [&](TreeItem* child, int32_t depth, int32_t top) {
        // A top-level row answers over its text line only.
        const int32_t extent = depth == 0 ? line : rowH;
        if (y < top || y >= top + extent) return false;
        if (below != nullptr) *below = top + line / 2 < y;
        hit = child;
        return true;
    };
    int32_t top = childOffsetY;
    WalkRows(root, 0, top, rowH, visit);
    return hit;
}

// Gives the row's top in the view, scroll offset included. The answer is -1 for an item without a
// row, such as one under a collapsed parent, and 0 for a tree without a root.
int32_t TreeView::GetItemY(TreeItem* item) const {
    if (root == nullptr) return 0;
    int32_t found = -1;
    auto visit = [&](TreeItem* child, int32_t, int32_t top) {
        if (child != item) return false;
        found = top;
        return true;
    };
    int32_t top = childOffsetY;
    WalkRows(root, 0, top, GetRowHeight(), visit);
    return found;
}

void TreeView::EnsureVisible() {
    if (height == 0) return;
    const int32_t rowH = GetRowHeight();
    int32_t t = 0;
    if (root != nullptr) t = selection == nullptr || selection == root ? -1 : GetItemY(selection);
    const int32_t s = childOffsetY;
    // The row's place in the content, free of the scroll offset.
    const int32_t c = t - s;
    // The highest offset at which the row's bottom edge is still in view. With height 100, rows of
    // 20 and a row at 160 it is -80, which puts the row at 80 to 100.
    const auto lower = int32_t(height - float(c) - float(rowH));
    const int32_t m = std::min(s, lower);
    // The lowest offset that still leaves one row free above the selection. Scrolled to -80 with
    // the selected row at 40, the limit is -20 and the row lands at 20, its predecessor in view
    // above it.
    const int32_t upper = rowH - c;
    const int32_t offset = std::min(std::max(m, upper), 0);
    childOffsetY = offset;
    // The offset is zero or negative, while the pane is given the distance scrolled as a positive
    // number.
    if (scrollPane != nullptr) scrollPane->ScrollTo(-1, -offset);
}

// Without a canRename condition every item may be renamed. A rename that is already running blocks
// another.
bool TreeView::MayRename(TreeItem* item) const {
    return item != nullptr && renameEnabled && !editing && (!canRename || canRename(item));
}

// The item becomes the selection even when its rename is refused, and the selection handlers are
// not told.
void TreeView::EditLabel(TreeItem* item) {
    selection = item;
    if (MayRename(item)) StartRename();
}

void TreeView::StartRename() {
    if (selection == nullptr) return;
    editing = true;
    renameBox->SetParent(this);
    renameBox->UpdateSize();
    int32_t r = 0;
    if (root != nullptr) {
        const int32_t y = GetItemY(selection);
        // The box is placed in content coordinates, so it scrolls with its row; drawing and events
        // add the offset back. A row seen at 40 with an offset of -80 gives 120.
        r = y == -1 ? -1 : y - childOffsetY;
    }
    renameBox->SetRect({0, float(r), width, renameBox->GetMinSize().height});
    renameBox->SetText(selection->text);
    std::vector<TextCaret>& carets = renameBox->GetCarets();
    carets.clear();
    TextCaret caret;
    // The caret stands behind the last byte of the text with nothing selected.
    caret.position = caret.selectionStart = caret.selectionEnd = selection->text.size();
    carets.push_back(caret);
    RequestFocus();
    focused = renameBox;
}

// The new text is in the item before the handlers run, so they can read it there. The editing flag
// falls only afterwards, so MayRename refuses a new rename asked for by a handler.
void TreeView::CommitRename() {
    if (selection != nullptr) SetItemText(selection, renameBox->GetText());
    Run(onRenameDone);
    editing = false;
    RequestFocus();
}

// Scrolls first and notifies last: the handlers may rebuild the tree, and EnsureVisible needs the
// selection as the key left it.
void TreeView::Ending() {
    if (height != 0) EnsureVisible();
    NotifySelection();
}

bool TreeView::KeyDown(int32_t key) {
    TreeItem* item = selection;
    if (item == nullptr) return true;
    switch (key) {
    case kKeyLeft:
        if (item->parent != nullptr) {
            // The first press closes an open item, the next one moves to its parent.
            if (!item->children.empty() && item->expanded) {
                Run(onCollapse, item);
                SetExpanded(item, false);
                Layout();
            } else {
                // A top-level item selects the hidden root.
                selection = item->parent;
            }
        }
        Ending();
        return true;
    case kKeyRight: {
        // The handlers hear of every opening, by key as by click.
        bool announced = false;
        // hasChildren marks an item whose children may not exist yet; the onExpand handlers get
        // the chance to add them. If there are still none afterwards, the item stays closed and
        // the selection does not move.
        if (item->hasChildren) {
            if (item->expanded) {
                if (item->children.empty()) return true;
                selection = item->children.front();
                Ending();
                return true;
            }
            Run(onExpand, item);
            announced = true;
            // The handlers may have rebuilt the tree.
            item = selection;
            if (item == nullptr) return true;
        }
        if (item->children.empty()) return true;
        if (item->expanded) {
            selection = item->children.front();
        } else {
            // The flag keeps the handlers from hearing of the same opening twice.
            if (!announced) Run(onExpand, item);
            SetExpanded(item, true);
            Layout();
        }
        Ending();
        return true;
    }
    case kKeyUp: {
        TreeItem* parent = item->parent;
        if (parent == nullptr) return true;
        const int32_t index = IndexIn(parent, item);
        if (index < 0) return true;
        if (index == 0) {
            selection = parent;
        } else {
            TreeItem* above = parent->children[size_t(index) - 1];
            // The row directly above is the last one of the previous sibling's open subtree: if
            // that sibling is open and its last child C is open with a last child D, the selection
            // goes to D.
            while (above->expanded && !above->children.empty())
                above = above->children.back();
            selection = above;
        }
        Ending();
        return true;
    }
    case kKeyDown: {
        if (item->expanded && !item->children.empty()) {
            selection = item->children.front();
            Ending();
            return true;
        }
        // From the last child of a subtree the walk climbs until an ancestor has a next sibling.
        // On the last row of the tree none has, and the selection stays without a notice.
        for (TreeItem* it = item; it->parent != nullptr; it = it->parent) {
            const int32_t index = IndexIn(it->parent, it);
            if (index < 0) return true;
            if (size_t(index) + 1 < it->parent->children.size()) {
                selection = it->parent->children[size_t(index) + 1];
                Ending();
                return true;
            }
        }
        return true;
    }
    case kKeyF2:
        if (MayRename(item)) StartRename();
        return true;
    default:
        return true;
    }
}

void TreeView::LeftPress(const Event& event) {
    RequestFocus();
    TreeItem* item = HitTest(event.y);
    if (item == nullptr) {
        selection = nullptr;
        NotifySelection();
        CaptureMouse();
        return;
    }
    selection = item;
    // The expander's zone grows with the depth: at scale 1 it ends at 20 for a top-level row and
    // at 40 for depth 2. A press there on an item with children toggles it and returns before the
    // mouse is captured, so it starts no drag.
    const float expander = float(10 * Depth(item) + 20) * UiScale();
    if (float(event.x) < expander && (!item->children.empty() || item->hasChildren)) {
        if (item->expanded)
            Run(onCollapse, item);
        else
            Run(onExpand, item);
        SetExpanded(item, !item->expanded);
        return;
    }
    NotifySelection();
    CaptureMouse();
}

void TreeView::PointerMove(const Event& event) {
    // Reset first because HitTest leaves the flag alone when no row is hit.
    dropBelow = false;
    hotItem = HitTest(event.y, &dropBelow);
    if (!HasCapture()) return;
    // Either item may be null here, the target over empty space and the selection after a press
    // there, so canDrop must cope with both.
    dropAllowed = canDrop && hotItem != selection && canDrop(hotItem, selection, dropBelow);
    SetCursor(dropAllowed ? kCursorHand : kCursorNotAllowed);
}

void TreeView::DoubleClick(const Event& event) {
    TreeItem* item = HitTest(event.y);
    const float threshold = item != nullptr ? float(10 * Depth(item) + 20) * UiScale() : 10.0f * UiScale();
    // Right of the expander's zone only, so quick clicks on the expander do not open the rename
    // box. What gets renamed is the selection, which the press has set.
    if (float(event.x) > threshold && MayRename(selection)) StartRename();
}

bool TreeView::Renaming(Event* event) {
    // Escape drops the typed text: the item keeps its name and onRenameDone does not run.
    if (event->type == kEventKeyDown && event->key == kKeyEscape) {
        editing = false;
        return true;
    }
    if (event->type == kEventFocusLost || (event->type == kEventText && event->key == 13)) {
        CommitRename();
        return true;
    }
    {
        // The box sits in the scrolled content at its own place.
        SavedEventPoint saved(*event);
        event->x -= int32_t(renameBox->x);
        event->y -= int32_t(renameBox->y) + childOffsetY;
        renameBox->ProcessEvent(event);
    }
    if (event->type != kEventLeftUp) return true;
    // Here the pointer is compared in the view's coordinates. With an offset of -80 and a box at
    // 120 that is 20 high, a release above 40 or below 60 commits; one beside the box does not.
    const float top = float(childOffsetY) + renameBox->y;
    if (float(event->y) < top || float(event->y) > top + renameBox->height) CommitRename();
    return true;
}

bool TreeView::HandleEvent(Event* event) {
    if (editing) return Renaming(event);
    RunHandlers(event);
    switch (event->type) {
    case kEventKeyDown:
        return KeyDown(event->key);
    case kEventLeftDown:
        LeftPress(*event);
        return true;
    case kEventMove:
        PointerMove(*event);
        return true;
    case kEventLeftUp:
        SetCursor(kCursorArrow);
        // The dragged row is the one the press selected; with none there is
        // nothing to drop.
        if (hotItem != selection && selection != nullptr && onDrop) onDrop(hotItem, selection, dropBelow);
        ReleaseMouse();
        return true;
    case kEventRightUp: {
        RequestFocus();
        TreeItem* item = HitTest(event->y);
        // The item is null over empty space, and the selection stays as it was.
        Run(onRightClick, item);
        return true;
    }
    case kEventDoubleClick:
        DoubleClick(*event);
        return true;
    case kEventWheelUp:
    case kEventWheelDown:
        // Left unhandled so that the wheel can scroll whatever holds the tree.
        return false;
    case kEventDrop:
        for (const auto& handler : onFileDropped)
            handler(hotItem, event->payload);
        return true;
    default:
        return true;
    }
}

void TreeView::Layout() {
    itemStyle.SetParent(GetParent());
    itemStyle.UpdateSize();
    if (root == nullptr) return;
    // The full height of all shown rows, as the scrolling needs it: five rows of 22 ask for 110.
    minSize.height = float(GetRowHeight() * CountRows());
}

void TreeView::DrawRow(TreeItem* child, float x, float y, float originX, int32_t row) {
    const float indent = float(Indent());
    const float scale = UiScale();
    const int32_t rowH = GetRowHeight();
    const bool hot = child == hotItem;
    const bool selected = child == selection;
    bool ownBackground = false;
    // The drop mark is a bar 5 high at the row's lower edge for a drop below it, otherwise the
    // whole row.
    if (HasCapture() && hot && !selected && dropAllowed) {
        if (dropBelow)
            itemStyle.DrawBackgroundAt(false, {x - indent, y - itemStyle.paddingTop + float(rowH) - 5, width, 5});
        else
            itemStyle.DrawBackgroundAt(false, {x - indent, y - itemStyle.paddingTop, width, float(rowH)});
        itemStyle.UpdateState(true, hot, selected, false, row);
    } else if (hot || selected) {
        // Each row keeps its own state, so its look animates on its own.
        itemStyle.DrawBackground(true, hot, selected, false, row,
                                 {originX, y - itemStyle.paddingTop, width, float(rowH)});
        ownBackground = true;
    } else {
        // No background, but the text colour of the row's own state.
        itemStyle.UpdateState(true, false, false, false, row);
    }
    // The font blends its subpixels against the colour under the text: a row
    // without a background of its own stands on the tree's, not on the
    // selection's that the row above may have left in the shared font.
    if (!ownBackground && itemStyle.font != nullptr && effectiveBackgroundColor != CssNoColor)
        itemStyle.font->lcdBackground = effectiveBackgroundColor & 0xFFFFFF;
    // An item that only promises children gets the expander too, so that it can be opened and
    // filled.
    if (!child->children.empty() || child->hasChildren) {
        if (Skin* skin = CurrentSkin())
            skin->DrawPicture(x - 7 * scale, y + 3 * scale, child->expanded ? "treeopen.png" : "treeclosed.png",
                              0xFFFFFF);
    }
    const bool icon = imageList != nullptr && child->image != -1;
    if (icon) imageList->Draw(child->image, x, y);
    if (itemStyle.font == nullptr) return;
    // A colour of -1 means the item has none of its own and follows the row's style.
    const uint32_t colour = child->colour != -1 ? uint32_t(child->colour) : itemStyle.GetTextColor();
    itemStyle.font->colour = colour & 0xFFFFFF;
    // The laid-out text keeps the colour it was laid out in.
    if (child->cacheColour != itemStyle.font->colour) {
        child->cache->count = 0;
        child->cacheColour = itemStyle.font->colour;
    }
    const float textX = x + (icon ? 20 : 2) * scale;
    // Marks are drawn before the text and so lie under it.
    DrawTextMarks(child, textX, y);
    // A laid-out text draws in one colour: a row with spans is laid out anew.
    const bool spans = !child->spans.empty();
    itemStyle.font->RenderString_i(textX, y, child->text.data(), child->text.data() + child->text.size(), 1.0f,
                                   spans ? &child->spans : nullptr, 0, spans ? nullptr : child->cache.get(), true,
                                   nullptr, nullptr);
}

// x and y are shared with the recursion: y runs on from row to row, while x is put back at the
// end. Leaving the loop early therefore uses break and not return, or the caller's later rows
// would be indented too far.
void TreeView::DrawRows(TreeItem* item, float& x, float& y, float originX, float originY, int32_t& row) {
    x += float(Indent());
    const int32_t rowH = GetRowHeight();
    for (TreeItem* child : item->children) {
        if (!child->shown) continue;
        // Below the view nothing more is drawn: the walk ends there.
        if (y >= originY + height) break;
        const float top = originY - 10 * UiScale();
        // A subtree that ends above the view is stepped over whole.
        const int32_t below = child->expanded ? child->rowsBelow : 0;
        // With rows of 22, an open item at -150 with 4 rows below it ends at -40, above the limit
        // of -10 at scale 1, so y moves on by 110. The row number must advance by the same 5 rows,
        // as each row's look is kept under its number.
        if (y + float(rowH) * float(below + 1) <= top) {
            y += float(rowH) * float(below + 1);
            row += below + 1;
            continue;
        }
        // Rows above the view only move the line on.
        if (y > top) DrawRow(child, x, y, originX, row);
        y += float(rowH);
        ++row;
        if (child->expanded) DrawRows(child, x, y, originX, originY, row);
    }
    x -= float(Indent());
}

void TreeView::DrawTextMarks(TreeItem*, float, float) {}

void TreeView::Draw() {
    const UiPoint origin = DrawOrigin();
    PushClip();
    DrawBackground(IsEnabledInTree(), IsHovered(), false, false, -1, {origin.x, origin.y, width, height});
    if (root != nullptr) {
        // DrawRows skips whole subtrees by their counts, so stale ones would shift every row after
        // them.
        if (rowCountsStale) CountRows();
        // The font is shared, and its colour is put back after the rows have changed it.
        const uint32_t previous = itemStyle.font != nullptr ? itemStyle.font->colour : 0;
        float x = float(int32_t(origin.x + itemStyle.paddingLeft));
        float y = float(int32_t(origin.y + float(childOffsetY) + itemStyle.paddingTop));
        int32_t row = 0;
        DrawRows(root, x, y, origin.x, origin.y, row);
        if (itemStyle.font != nullptr) itemStyle.font->colour = previous;
    }
    // Drawn after the rows to cover the old label, and before the clip is popped so that it stays
    // inside the view.
    if (editing) {
        DrawOffsetShift shift(renameBox->x, float(childOffsetY) + renameBox->y);
        renameBox->Draw();
    }
    if (BaseContainer* base = GetBaseContainer()) base->PopClipRect();
}
