#pragma once

// The completion list's items for the Lua service: a name, a grey detail
// ("global", "keyword" or "field") and an icon per row. A click on a row
// accepts it; moving the selection with the keys (which the service forwards
// to the list) does not.

#include "ui/toolkit/DataProvider.h"
#include "text/TextRegion.h"

#include <cstdint>
#include <string>
#include <vector>

class LuaLangInterface;

struct LAutocompleteItem {
    std::string name;
    std::string detail;
    int32_t icon = 0;
    // name, a space and the detail; built when first drawn.
    std::string display;
};

class LAutocompleteData : public DataProvider {
public:
    explicit LAutocompleteData(LuaLangInterface* owner);

    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void DrawItemOverlay(int64_t, const UiRect&, ItemStyle&, bool, bool) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
    bool HasCustomDraw() override { return true; }
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected, int32_t textX,
                  int32_t textY, GLCharBuffer& textCache) override;

    std::vector<LAutocompleteItem> items;
    std::vector<std::string> icons;
    // Set while the service hands a key to the list.
    bool forwarding = false;
    // The detail part of a row, drawn in grey.
    region detailRegion;

private:
    LuaLangInterface* owner;
};
