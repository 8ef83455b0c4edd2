#pragma once

// The item source that lets a plain list box show a live list of data
// objects: the objects an object filter yields, from the whole project or
// from one start object, kept up to date by two data links and re-rooted
// when the author selects another object elsewhere. Rows are reordered by
// dragging (one changeOrder command each) and the single selection goes to
// the provider's selection context and its callbacks. UI thread only.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/Event.h"
#include "window/ObjectAtPoint.h"
#include "window/SelectionContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ListBox;
class TDataLink;
class TTesObjFilter;

// One status mark of an object row: a skin image drawn `offset` pixels left
// of the row's right end.
struct TObjectRowMark {
    const char* image;
    float offset;
};

// The marks of an object of the Objects table, right to left; none for
// other tables.
std::vector<TObjectRowMark> ObjectRowMarks(const TTesObjRef& object, float scale);

class TTesObjDataProvider : public DataProvider, public EventHandler, public RowObjectSource {
public:
    using SelectionCallback = std::function<void(const TTesObjRef&)>;

    TTesObjDataProvider();
    ~TTesObjDataProvider() override;

    // The list that shows this provider; it also becomes the provider's owner.
    void SetList(ListBox* list);
    // Both take a copy of the filter. With a start object a filter of fewer
    // than two steps is refused; an empty filter gives no rows.
    bool SetFilter(const TTesObjFilter& source, int32_t sort, const TTesObjRef& start);
    bool SetFilter(const TTesObjFilter& source, int32_t sort);
    void ClearFilter();
    void Refresh();
    void SetKeepOrder(bool on) { keepOrder = on; }

    TTesObjRef GetObjectAt(int64_t row) const;
    TTesObjRef RowObject(int64_t row) override { return GetObjectAt(row); }
    int64_t FindRowOfObjectId(int32_t objectId) const;
    SelectionContext& GetSelectionContext() { return selection; }
    void AddSelectionCallback(SelectionCallback callback) { callbacks.push_back(std::move(callback)); }
    int64_t GetCurrentIndex() const { return currentIndex; }
    const TTesObjRef& GetSelectedObject() const { return selectedObject; }
    const std::vector<TTesObjRef>& GetSelectedObjects() const { return selectedObjects; }
    const TObjectVector& Objects() const { return objects; }

    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t from, int64_t to) override;
    void SetItemText(int64_t, const std::string&) override {}
    void DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool selected, bool hovered) override;
    void OnSelectionChanged(const std::vector<uint64_t>& rows) override;
    bool HandleEvent(Event* event) override;

protected:
    // Runs the changeOrder command of a drag; false when nothing ran.
    bool RunMoveCommand(int64_t from, int64_t to);
    // The list while it still shows this provider (a list that goes first
    // clears the owner), else null.
    ListBox* List() const;

    TObjectVector objects;

private:
    void Unbind();
    void BindTableWatch();

    ListBox* list = nullptr;
    std::vector<SelectionCallback> callbacks;
    int64_t currentIndex = 0;
    SelectionContext selection{this};
    TTesObjRef selectedObject;
    std::unique_ptr<TTesObjFilter> filter;
    int32_t sortMode = 0;
    TTesObjRef startObject;
    int32_t rootLinkField = 0;
    bool keepOrder = false;
    std::vector<TTesObjRef> selectedObjects;
    TDataLink* tableWatch = nullptr;
    TDataLink* startWatch = nullptr;
    std::string textBuffer;
};
