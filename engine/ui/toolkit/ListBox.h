#pragma once

// A vertical list of one-line rows showing a DataProvider's items, with
// hover and selection, Up and Down, type-ahead, multi-selection with
// Control and Shift, in-place editing and reordering by dragging. It
// normally sits in a ScrollPane, which scrolls it.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/ItemStyle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TextBox;

// Bytes of an item's text that are drawn.
constexpr size_t kMaxDrawnItemBytes = 200;

class ListBox : public Container, public CssSkinnedObject, public DataProviderOwner {
public:
    // Takes the provider (may be null).
    explicit ListBox(DataProvider* provider);
    ~ListBox() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void Layout() override;
    // The list is one hit target; its editor hears events through it.
    Component* FindComponentAt(float px, float py) override;
    void ClearItemState(int64_t index) override;
    void ForgetProvider(DataProvider* gone) override;

    // The provider is not deleted here; the list deletes only the one it was
    // built with.
    void SetDataProvider(DataProvider* value);
    DataProvider* GetDataProvider() const { return provider; }

    int64_t GetSelection() const { return selection.empty() ? -1 : selection.front(); }
    int64_t GetFirstSelected() const { return GetSelection(); }
    std::vector<int64_t> GetSelections() const { return selection; }
    // A toggle; out of range does nothing.
    void SelectItem(int64_t index, bool notify);
    void ToggleItem(int64_t index, bool notify) { SelectItem(index, notify); }
    void SetSelection(int64_t index);
    void ClearSelection() { selection.clear(); }

    int32_t RowHeight() const;
    int32_t ItemsHeight(int64_t n);
    int64_t ItemAt(int32_t y);
    // The row of an item in the list's own coordinates, as ItemAt counts
    // rows.
    UiRect ItemRect(int64_t index);
    int64_t VisibleIndex(int64_t n);
    void ScrollToItem(int64_t index);

    void StartEditing();
    bool IsEditing() const { return editing; }
    // Ends an edit without committing it.
    void StopEditing();
    // The text box of an inline edit.
    TextBox* GetEditBox() const { return editor; }
    // The arrows then only move the highlight (from the first row when none
    // is selected) and Enter selects it with the change's handlers.
    void SetConfirmWithEnter(bool on) { confirmWithEnter = on; }
    // The milliseconds that tell a slow second click from a double click;
    // tests put their own clock here.
    std::function<uint64_t()> clock;

    std::vector<std::function<void()>> editCancelledHandlers;
    std::vector<std::function<void()>> editCommittedHandlers;

protected:
    TextBox* editor; // a child
    ItemStyle itemStyle{"listboxitem"};
    DataProvider* provider = nullptr;
    bool ownsProvider = true;
    DataProvider* builtWith = nullptr; // deleted with the list when ownsProvider

private:
    std::vector<int64_t> selection;
    int32_t pressAnchor = -1;
    // The row and time of the last plain click released on a row: only a
    // later, slow click on that same row renames it.
    int64_t clickedRow = -1;
    uint64_t clickedAt = 0;
    int32_t hoveredItem = -1;
    int32_t dragSource = -1;
    bool dragging = false;
    bool editing = false;
    bool confirmWithEnter = false;
    std::vector<std::unique_ptr<GLCharBuffer>> rowCaches;

    int64_t Count();
    float RowTop(int64_t visibleRow) const;
    void ScrollIntoView(int64_t index);
    void Notify();
    void SelectOnly(int64_t index, bool notify);
    bool HandleEditing(Event* event);
    void Commit();
    bool HandleKey(Event* event);
    void MoveByKey(int32_t direction);
    void TypeAhead(uint32_t character);
    bool Press(Event* event);
    void Release(Event* event);
    bool IsSlowSecondClick(int64_t row);
    void Drop();
    void DrawRow(int64_t index, const UiRect& row, float textX, float textY, bool hovered, bool selected,
                 bool custom);
};
