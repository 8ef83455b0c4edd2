#include "ui/toolkit/CssContainer.h"

#include "ui/toolkit/Sizer.h"
#include "ui/toolkit/UiDraw.h"

void CssContainer::SetFixedMinWidth(int32_t w) {
    fixedMinWidth = int32_t(float(w) * UiScale());
}

void CssContainer::Draw() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    Container::Draw();
}

void CssContainer::Layout() {
    if (sizer != nullptr) {
        sizer->padding = {paddingLeft, paddingTop, paddingRight, paddingBottom};
        Container::Layout();
    }
    if (fixedMinWidth != -1) minSize.width = float(fixedMinWidth);
}

void CssContainer::UpdateSize() {
    Component::UpdateSize();
    LayoutThenArrange();
}
