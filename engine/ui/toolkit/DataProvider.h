#pragma once

// The item source of a list box: the list owns no items, it asks its
// provider how many there are, what each says and whether it is shown, and
// lets it react to selection, editing, dragging and pointer events on items
// or draw rows itself. Indices count from 0 and are below GetCount when the
// list passes them.
//
// The move contract: MoveItem(from, to) puts the item at from immediately
// before the item that stood at to; to == count moves it to the end. The
// moved item then stands at to - 1 when from < to, at to otherwise.

#include "ui/toolkit/UiGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

class Event;
class ItemStyle;
class GLCharBuffer;
class DataProvider;

// What a provider tells the list that shows it (the list box implements it).
class DataProviderOwner {
public:
    virtual ~DataProviderOwner() = default;
    // Resets the display state (text caches) of one row, or of every row
    // with -1; the selection stays.
    virtual void ClearItemState(int64_t index) = 0;
    // A provider that goes before its list calls this so the list stops
    // asking it.
    virtual void ForgetProvider(DataProvider*) {}
};

class DataProvider {
public:
    DataProvider() = default;
    DataProvider(const DataProvider&) = delete;
    DataProvider& operator=(const DataProvider&) = delete;
    virtual ~DataProvider();

    // measuring: true while the list measures its height.
    virtual uint64_t GetCount(bool measuring) = 0;
    // The item's UTF-8 text, valid until the items change.
    virtual const char* GetItemText(int64_t index) = 0;
    virtual void MoveItem(int64_t from, int64_t to) = 0;
    virtual void SetItemText(int64_t index, const std::string& text) = 0;
    // After each row has been drawn; row in screen coordinates.
    virtual void DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool selected,
                                 bool hovered);
    // The list's selection, ascending.
    virtual void OnSelectionChanged(const std::vector<uint64_t>& selection) = 0;
    // Before an item is tested for visibility or drawn.
    virtual void PrepareItem(int64_t index);
    // After the list resolved its rows' skin, before it measures them: a
    // provider that draws its own rows may give them its own padding.
    virtual void StyleItems(ItemStyle& style);
    // The whole row, when HasCustomDraw answers true.
    virtual void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                          int32_t textX, int32_t textY, GLCharBuffer& textCache);
    // Consulted only when filtered is set.
    virtual bool IsItemVisible(int64_t index);
    virtual bool HasCustomDraw();
    // Whether every text DrawItem draws stays inside its row, clear of
    // whatever the row draws after it: the list then lets the rows' texts
    // wait and reach the device together (text/TextRun.h), the same pixels
    // in fewer draws.
    virtual bool RowTextsApart(const ItemStyle& style);
    // A pointer event whose amount the list has set to the item under the
    // pointer, or -1; true when the provider consumed it.
    virtual bool OnItemEvent(Event* event);
    virtual int32_t Reserved13();

    void SetOwner(DataProviderOwner* list) { owner = list; }
    DataProviderOwner* GetOwner() const { return owner; }

    bool dragEnabled = true;
    bool editable = true;
    bool filtered = false;

protected:
    DataProviderOwner* owner = nullptr; // the list that shows the provider
};

// Moves one element of a list by the move contract above.
template <class T> void MoveByContract(std::vector<T>& list, int64_t from, int64_t to) {
    if (from < 0 || size_t(from) >= list.size() || to < 0 || size_t(to) > list.size()) return;
    T moved = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    const int64_t target = from < to ? to - 1 : to;
    list.insert(list.begin() + target, std::move(moved));
}
