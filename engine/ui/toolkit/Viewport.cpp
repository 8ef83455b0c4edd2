/*
 * Paints the skin background first, so the draw function, if set, paints over it.
 */
#include "ui/toolkit/Viewport.h"

#include "ui/toolkit/UiDraw.h"

void Viewport::Draw() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(IsEnabledInTree(), IsHovered(), false, false, -1, {offset.x, offset.y, width, height});
    if (drawFunction != nullptr) drawFunction(this);
}
