#pragma once

// The editor's expandable item tree: one column of rows (icon, open/closed
// picture, text), keyboard navigation, renaming in place, dragging one row
// onto another and files dropped on a row. The view knows nothing of what
// its items stand for: owners fill the handler lists and check functions.
// It normally sits in a ScrollPane, which scrolls it vertically; the scroll
// position is the container's childOffsetY (0 or negative). UI thread only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/ItemStyle.h"
#include "text/TextRegion.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GLCharBuffer;
class TextBox;

// Draws icon n with its top left corner at (x, y).
class TreeImageList {
public:
    virtual ~TreeImageList() = default;
    virtual void Draw(int32_t index, float x, float y) = 0;
};

class TreeItem {
public:
    TreeItem(const std::string& text, int32_t image, void* data);
    // Deletes the descendants first.
    ~TreeItem();
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;

    // Read freely; children, expanded and shown change only through the view,
    // which keeps its row counts current.
    std::vector<TreeItem*> children; // owned
    TreeItem* parent = nullptr;
    bool expanded = false;
    std::string text;
    int32_t image = -1;
    void* data = nullptr; // not owned
    int32_t colour = -1;
    // Parts of the text in colours of their own (0xBBGGRR), by first
    // character; drawn over the row colour.
    std::vector<region> spans;
    bool hasChildren = false;
    bool shown = true;
    // The font's laid-out row text; empty after the text changed.
    std::unique_ptr<GLCharBuffer> cache;
    uint32_t cacheColour = 0xFFFFFFFF; // none yet
    // Shown rows under this item's children, counted when the view last
    // counted; lets the drawing step over whole subtrees above the view.
    int32_t rowsBelow = 0;
};

class TreeView : public Container, public CssSkinnedObject {
public:
    TreeView();
    ~TreeView() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override;

    TreeItem* DeleteAllItems();
    void DestroyRoot();
    TreeItem* GetRoot() const { return root; }
    TreeItem* AppendItem(TreeItem* parent, const std::string& text, int32_t image, void* data);
    TreeItem* InsertItem(TreeItem* parent, size_t position, const std::string& text, int32_t image, void* data);
    // Out of its parent's list; the item passes to the caller.
    void DeleteItem(TreeItem* item);
    // Out of its parent's list and freed with its descendants; a selection
    // or hover below it is dropped without a notice.
    void DestroyItem(TreeItem* item);
    void DeleteChildren(TreeItem* item);
    TreeItem* FirstChild(TreeItem* item) const;
    TreeItem* NextSibling(TreeItem* parent, TreeItem* item) const;
    size_t GetChildrenCount(TreeItem* item) const { return item->children.size(); }
    TreeItem* GetItemParent(TreeItem* item) const { return item->parent; }
    void* GetItemData(TreeItem* item) const { return item->data; }
    const std::string& GetItemText(TreeItem* item) const { return item->text; }
    void SetItemText(TreeItem* item, const std::string& text);
    void SetItemHasChildren(TreeItem* item, bool value) { item->hasChildren = value; }
    // Stored and drawn; nothing but the owner sets a row colour.
    void SetItemTextColour(TreeItem* item, int32_t colour) { item->colour = colour; }
    // Characters [first, end) of the row's text in colour (0xBBGGRR); spans
    // keep the order of their first characters.
    void AddItemSpan(TreeItem* item, int32_t first, int32_t end, int32_t colour);
    // Reorders the item's children (stable); before says which comes first.
    void SortChildren(TreeItem* item, const std::function<bool(const TreeItem*, const TreeItem*)>& before);
    void SetExpanded(TreeItem* item, bool value);
    void SetShown(TreeItem* item, bool value);
    void Expand(TreeItem* item, bool all);
    void ExpandAll();

    TreeItem* GetSelection() const { return selection; }
    TreeItem* GetHotItem() const { return hotItem; }
    void Select(TreeItem* item);
    void EnsureVisible();
    TreeItem* HitTest(int32_t y, bool* below = nullptr) const;
    int32_t GetItemY(TreeItem* item) const;
    int32_t GetRowHeight() const;
    void SetImageList(TreeImageList* list) { imageList = list; }
    void SetOption(bool rename) { renameEnabled = rename; }
    void EditLabel(TreeItem* item);
    void StartRename();
    bool IsEditing() const { return editing; }
    TextBox* GetRenameBox() const { return renameBox; }
    ItemStyle& GetItemStyle() { return itemStyle; }

    std::vector<std::function<void()>> onSelectionChanged;
    std::vector<std::function<void()>> onRenameDone;
    std::vector<std::function<void(TreeItem*)>> onExpand;
    std::vector<std::function<void(TreeItem*)>> onRightClick;
    std::vector<std::function<void(TreeItem*)>> onCollapse;
    std::vector<std::function<void(TreeItem*, const wxString&)>> onFileDropped;
    std::function<void(TreeItem*, TreeItem*, bool)> onDrop;
    std::function<bool(TreeItem*, TreeItem*, bool)> canDrop;
    std::function<bool(TreeItem*)> canRename;

protected:
    // Drawn under a row's text, which starts at (textX, y); owners mark
    // parts of it (search matches).
    virtual void DrawTextMarks(TreeItem* item, float textX, float y);

private:
    TreeItem* root = nullptr;
    TreeItem* hotItem = nullptr;
    TreeItem* selection = nullptr;
    TreeImageList* imageList = nullptr;
    ItemStyle itemStyle{"treeviewitem"};
    TextBox* renameBox;
    bool editing = false;
    bool renameEnabled = true;
    bool dropAllowed = false;
    bool dropBelow = false;
    bool rowCountsStale = true;

    int32_t LineHeight() const;
    int32_t Indent() const;
    bool MayRename(TreeItem* item) const;
    void Forget(const TreeItem* item);
    void RowsChanged();
    int32_t CountRows();
    void NotifySelection();
    void Ending();
    bool KeyDown(int32_t key);
    void LeftPress(const Event& event);
    void PointerMove(const Event& event);
    void DoubleClick(const Event& event);
    bool Renaming(Event* event);
    void CommitRename();
    void DrawRows(TreeItem* item, float& x, float& y, float originX, float originY, int32_t& row);
    void DrawRow(TreeItem* child, float x, float y, float originX, int32_t row);
};
