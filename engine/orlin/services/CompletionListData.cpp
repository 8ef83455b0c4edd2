#include "orlin/services/CompletionListData.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiScale.h"

namespace {

constexpr int32_t kDetailColour = 0x666666;

} // namespace

CompletionListBase::CompletionListBase() {
    dragEnabled = false;
    editable = false;
    filtered = false;
    const char* extension = UiScale() > 1.0f ? ".svg" : ".png";
    for (const char* name : {"class", "enum", "interface", "local", "method", "var"})
        icons.push_back(std::string("autocompl/") + name + extension);
    detailRegion.colour = kDetailColour;
}

void CompletionListBase::OnSelectionChanged(const std::vector<uint64_t>&) {
    if (!forwarding && onClicked) onClicked();
}

void CompletionListBase::DrawRow(int64_t index, const std::string& name, const std::string& detail, int32_t icon,
                                 std::string& display, const UiRect& row, ItemStyle& style, bool hovered,
                                 bool selected, int32_t textX, int32_t textY, GLCharBuffer& textCache) {
    // The selected row also takes the hover face, which every skin draws.
    // Each row keeps its own state: drawn in the list's one, the selected
    // row and the others turned it back and forth at every drawing, and the
    // transition each turn starts asked for the next drawing at once.
    style.DrawBackground(true, hovered || selected, selected, false, int32_t(index), row);
    const float scale = UiScale();
    if (Skin* skin = CurrentSkin(); skin != nullptr && icon >= 0 && size_t(icon) < icons.size())
        skin->DrawPicture(row.x + 4.0f * scale, row.y, icons[size_t(icon)], 0xffffff);
    if (display.empty()) display = name + " " + detail;
    detailRegion.start = int32_t(name.size() + 1);
    detailRegion.end = int32_t(display.size() + 1);
    if (style.font == nullptr) return;
    const std::vector<region> regions{detailRegion};
    style.font->RenderString_i(float(textX) + 20.0f * scale, float(textY), display.data(),
                               display.data() + display.size(), 1.0f, &regions, 0, &textCache, true, nullptr,
                               nullptr);
}
