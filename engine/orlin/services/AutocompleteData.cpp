/*
 * Supplies the rows of the completion list and draws them: a background, an icon, then the name
 * followed by its detail in grey. The list asks for counts and texts by index, and an index
 * outside the items gives an empty text or draws nothing. Selection changes go on to the owner
 * unless the list is forwarding.
 */
#include "orlin/services/AutocompleteData.h"

#include "orlin/services/OrlinLangInterface.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiScale.h"

namespace {

constexpr int32_t kDetailColour = 0x666666;

} // namespace

AutocompleteData::AutocompleteData(OrlinLangInterface* owner_) : owner(owner_) {
    dragEnabled = false;
    editable = false;
    filtered = false;
    const char* extension = UiScale() > 1.0f ? ".svg" : ".png";
    // The order must match OrlinCompletionIcon, because an item's icon number indexes this table
    // directly.
    for (const char* name : {"class", "enum", "interface", "local", "method", "var"})
        icons.push_back(std::string("autocompl/") + name + extension);
    detailRegion.colour = kDetailColour;
}

uint64_t AutocompleteData::GetCount(bool) {
    return items.size();
}

// The pointer refers to the item's own string, so it lasts only while that item stays unchanged.
const char* AutocompleteData::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= items.size()) return "";
    return items[size_t(index)].name.c_str();
}

void AutocompleteData::OnSelectionChanged(const std::vector<uint64_t>&) {
    if (!forwarding) owner->OnCompletionClicked();
}

void AutocompleteData::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                                 int32_t textX, int32_t textY, GLCharBuffer& textCache) {
    if (index < 0 || size_t(index) >= items.size()) return;
    OrlinCompletionItem& item = items[size_t(index)];
    // The selected row also takes the hover face, which every skin draws.
    style.DrawBackground(true, hovered || selected, selected, false, -1, row);
    const float scale = UiScale();
    if (Skin* skin = CurrentSkin(); skin != nullptr && item.icon >= 0 && size_t(item.icon) < icons.size())
        skin->DrawPicture(row.x + 4.0f * scale, row.y, icons[size_t(item.icon)], 0xffffff);
    // Built at the first draw and then kept, so a later change to the name or detail shows only if
    // display is cleared too.
    if (item.display.empty()) item.display = item.name + " " + item.detail;
    // The detail starts after the name and one space: "foo int" starts it at byte 4. The region
    // member is rewritten for each row before it is copied below.
    detailRegion.start = int32_t(item.name.size() + 1);
    detailRegion.end = int32_t(item.display.size() + 1);
    if (style.font == nullptr) return;
    const std::vector<region> regions{detailRegion};
    style.font->RenderString_i(float(textX) + 20.0f * scale, float(textY), item.display.data(),
                               item.display.data() + item.display.size(), 1.0f, &regions, 0, &textCache, true,
                               nullptr, nullptr);
}
