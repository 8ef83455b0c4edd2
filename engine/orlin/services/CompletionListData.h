#pragma once

// The rows of a language service's completion list: a name, a grey detail
// and an icon per row. A click on a row accepts it; moving the selection
// with the keys (which the service forwards to the list) does not. Each
// service keeps its own row type; the drawing and the click are shared.

#include "text/TextRegion.h"
#include "ui/toolkit/DataProvider.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CompletionListBase : public DataProvider {
public:
    CompletionListBase();

    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void DrawItemOverlay(int64_t, const UiRect&, ItemStyle&, bool, bool) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
    bool HasCustomDraw() override { return true; }

    std::vector<std::string> icons;
    // Set while the service hands a key to the list.
    bool forwarding = false;
    // The detail part of a row, drawn in grey.
    region detailRegion;
    // Runs when the user picks a row with the mouse.
    std::function<void()> onClicked;

protected:
    // display caches name, a space and the detail; built when first drawn.
    void DrawRow(int64_t index, const std::string& name, const std::string& detail, int32_t icon,
                 std::string& display, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                 int32_t textX, int32_t textY, GLCharBuffer& textCache);
};

// Item has name, detail, icon and display members.
template <class Item> class CompletionListData : public CompletionListBase {
public:
    uint64_t GetCount(bool) override { return items.size(); }
    const char* GetItemText(int64_t index) override {
        const Item* item = At(index);
        return item != nullptr ? item->name.c_str() : "";
    }
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                  int32_t textX, int32_t textY, GLCharBuffer& textCache) override {
        if (Item* item = At(index))
            DrawRow(index, item->name, item->detail, item->icon, item->display, row, style, hovered, selected,
                    textX, textY, textCache);
    }

    // The row at index; null outside the rows (a list without a selection).
    Item* At(int64_t index) {
        return index >= 0 && size_t(index) < items.size() ? &items[size_t(index)] : nullptr;
    }

    std::vector<Item> items;
};
