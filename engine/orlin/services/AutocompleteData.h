#pragma once

// The completion list's items for the Orlin service: a name, a grey detail
// (a type's text, "keyword", "class", "enum", "%d overloads") and an icon
// per row; a stub item also names the function it writes an override or an
// implementation of. A click on a row accepts it; moving the selection with
// the keys (which the service forwards to the list) does not.

#include "text/TextRegion.h"
#include "ui/toolkit/DataProvider.h"

#include <cstdint>
#include <string>
#include <vector>

class INode;
class OrlinLangInterface;

// Icon kinds, the index into the icon table.
enum OrlinCompletionIcon : int32_t {
    kIconClass = 0,
    kIconEnum = 1,
    kIconInterface = 2,
    kIconLocal = 3,
    kIconMethod = 4,
    kIconVar = 5,
};

struct OrlinCompletionItem {
    std::string name;
    std::string detail;
    int32_t icon = 0;
    // The function or interface method a stub item writes; null otherwise.
    INode* node = nullptr;
    std::string display;
};

class AutocompleteData : public DataProvider {
public:
    explicit AutocompleteData(OrlinLangInterface* owner);

    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void DrawItemOverlay(int64_t, const UiRect&, ItemStyle&, bool, bool) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
    bool HasCustomDraw() override { return true; }
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected, int32_t textX,
                  int32_t textY, GLCharBuffer& textCache) override;

    std::vector<OrlinCompletionItem> items;
    std::vector<std::string> icons;
    bool forwarding = false;
    region detailRegion;

private:
    OrlinLangInterface* owner;
};
