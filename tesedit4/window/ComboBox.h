#pragma once

// The editor's drop-down selector: a skinned box showing the selected
// item's text; a press opens a popup list of every item below the box (or
// above it when there is more room there). Items are UTF-8 texts with an
// untyped client-data pointer each that belongs to the owner. The field
// controls and the link and object choosers derive from it.
//
// The selection always names an item or is -1: deleting items moves it
// along, and an index outside the items clears it, so GetSelectedItem never
// reads past the end. UI thread only.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Tooltip.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GLCharBuffer;
class ListBox;
class ScrollPane;
class StringVecDataProvider;

struct ComboBoxItem {
    std::string text;
    void* clientData = nullptr; // not owned
};

class ComboBox : public Component, public CssSkinnedObject, public TooltipHolder {
public:
    ComboBox();
    ~ComboBox() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override { CalcSize(); }
    void UpdateSize() override {}
    virtual void CalcSize();

    int32_t GetSelection() const { return selection; }
    // Silent; an index outside the items clears the selection.
    void SetSelection(int32_t index);
    // Runs the selection handlers; an index outside the items does nothing.
    void Select(int32_t index);
    int32_t GetCount() const { return int32_t(items.size()); }
    // Null outside the items.
    const ComboBoxItem* GetItem(int32_t index) const;
    const ComboBoxItem* GetSelectedItem() const { return GetItem(selection); }
    // What the closed box draws: the selected item's text, or nothing.
    virtual const std::string& ShownText() const;
    void* GetClientData(int32_t index) const;
    void SetClientData(int32_t index, void* data);
    void SetString(int32_t index, const std::string& text);
    // The first item of an empty box becomes the selection (silently).
    void Append(std::string text, void* clientData = nullptr);
    // Before index (at the end when past it); the selection index stays.
    void Insert(const std::string& text, int32_t index, void* clientData);
    void AppendStrings(const std::vector<std::string>& texts);
    // Room for that many items, so a long fill does not move them again and again.
    void Reserve(int32_t count) { items.reserve(size_t(std::max(count, 0))); }
    // A later selected item moves up with its item; deleting the selected
    // item selects the one that takes its place, or the new last one.
    void Delete(int32_t index);
    void Clear();
    // The last item with that text wins; silent; no match keeps the selection.
    void SetStringSelection(const std::string& text);
    void SetWidth(int32_t pixels);

    bool IsPopupShown() const;
    ScrollPane* GetPopupPane() const { return popupPane.get(); }
    ListBox* GetPopupList() const { return popupList; }

    std::vector<std::function<void(int32_t)>> selectionHandlers;
    std::vector<std::function<void()>> openHandlers;
    std::vector<std::function<void()>> closeHandlers;
    std::function<bool()> enabledPredicate;

protected:
    std::vector<ComboBoxItem> items;

private:
    int32_t selection = -1;
    bool pressed = false;
    bool justClosed = false;
    int32_t fixedWidth = -1;
    std::unique_ptr<ScrollPane> popupPane;
    ListBox* popupList = nullptr; // the pane's child
    StringVecDataProvider* itemProvider = nullptr; // the list's
    std::unique_ptr<GLCharBuffer> textLayout;
    uint32_t layoutColour = 0xFFFFFFFF; // the colour textLayout was laid out in
    float layoutRoom = -1;              // and the room it was fitted to

    void ResetText();
    void ChangeSelection(int32_t index);
    bool KeyDown(int32_t key);
    void Press();
    void OpenPopup();
    void ClosePopup(bool runHandlers);
    void ItemChosen();
};
