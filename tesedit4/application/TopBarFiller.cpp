#include "application/TopBarFiller.h"

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Sizer.h"

#include <algorithm>

namespace {

constexpr int32_t kFillerHeight = 10;

// The width the row's sizer gives a neighbour at least: its minimum with its
// skin's margins; unset stays unset.
float NeededWidth(const Component& c) {
    if (c.minSize.width == kUnsetSize) return kUnsetSize;
    const CssSkinnedObject* skin = c.GetSkinned();
    return c.minSize.width + (skin != nullptr ? skin->marginLeft + skin->marginRight : 0.0f);
}

} // namespace

TopBarFiller::TopBarFiller() : EmptySpace(int32_t(kUnsetSize), kFillerHeight) {}

void TopBarFiller::Layout() {
    minSize.width = kUnsetSize;
    Container* row = GetParent();
    if (row == nullptr) return;
    float needed = 0;
    float widest = 0;
    for (Component* c : row->GetChildren()) {
        if (c == this || !c->visible) continue;
        const float width = NeededWidth(*c);
        // A neighbour that stretches shares with the filler anyway.
        if (width == kUnsetSize) return;
        needed += width;
        widest = std::max(widest, width);
    }
    float inner = row->width;
    if (const Sizer* sizer = row->GetSizer()) inner -= sizer->padding.left + sizer->padding.right;
    const float left = inner - needed;
    if (left > widest) return;
    minSize.width = std::max(0.0f, left);
}
