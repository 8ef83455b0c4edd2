// The comment's resize frame: handle codes by the pointer's place in the
// rectangle, the drag that moves the grabbed edges, the drawing.

#include "blocks/ResizeFrame.h"

#include "blocks/BlockDrawing.h"

#include "render/renderer/TRenderer.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cmath>

// Opposite handles share a shape, since they resize along the same line: 1 and 9 both give 6. Code
// 0 falls to the default.
int32_t ResizeFrameCursor(uint32_t code) {
    switch (code) {
    case 1:
    case 9:
        return 6;
    case 3:
    case 7:
        return 7;
    case 4:
    case 6:
        return 8;
    case 2:
    case 8:
        return 9;
    default:
        return 1;
    }
}

float ResizeFrame::Band() const {
    return 15.0f * UiScale();
}

// Edges count as inside. With a band of 15, a 100 by 60 frame at the origin gives 1 at (5, 5), 9
// at (95, 50) and 0 at (50, 30). In a frame narrower than two bands the zones overlap and the
// order of the tests decides: top-left wins first, then right over left along the bottom.
uint32_t ResizeFrame::HandleAt(int32_t px, int32_t py) const {
    const float x = float(px);
    const float y = float(py);
    if (x < rect.x || x > rect.x + rect.w || y < rect.y || y > rect.y + rect.h) return 0;
    const float b = Band();
    const bool left = x <= rect.x + b;
    const bool right = x >= rect.x + rect.w - b;
    const bool top = y <= rect.y + b;
    const bool bottom = y >= rect.y + rect.h - b;
    if (bottom) {
        if (left && top) return 1;
        if (right) return 9;
        if (left) return 7;
        return top ? 2 : 8;
    }
    if (left && top) return 1;
    if (top && right) return 3;
    if (left) return 4;
    if (right) return 6;
    return top ? 2 : 0;
}

void ResizeFrame::SetShape(uint32_t code) const {
    if (owner != nullptr) owner->SetCursor(ResizeFrameCursor(code));
}

bool ResizeFrame::HandleEvent(const Event& event) {
    const uint32_t code = HandleAt(event.x, event.y);
    // During a drag the handle grabbed at the press stays in charge, wherever the pointer goes;
    // the code computed above is not used.
    if (mode != 0) {
        switch (event.type) {
        case kEventLeftUp:
            // The handlers run while mode still names the dragged handle, and before the mouse is
            // released.
            for (const auto& handler : finishHandlers) handler();
            mode = 0;
            if (owner != nullptr) owner->ReleaseMouse();
            return true;
        case kEventLeftDown:
            if (owner != nullptr) owner->CaptureMouse();
            return true;
        case kEventMove:
            SetShape(mode);
            Resize(event.x, event.y);
            return true;
        default:
            return false;
        }
    }
    switch (event.type) {
    case kEventLeftDown:
        // A press off the handles is left unhandled, so the caller can use it for something else.
        if (code == 0) return false;
        mode = code;
        if (owner != nullptr) owner->CaptureMouse();
        return true;
    case kEventMove:
        SetShape(code);
        return code != 0;
    default:
        return false;
    }
}

// The edge opposite the grabbed one stays put, also when the pointer passes
// it: the frame keeps room for both edge bands, so it can always be grabbed
// again and the comment never gets a negative size.
void ResizeFrame::Resize(int32_t px, int32_t py) {
    const float x = float(px);
    const float y = float(py);
    const float least = 2.0f * Band();
    // The far edges are fixed in whole units before the rectangle changes; x 10.5 with width 100
    // gives 110.
    const float right = std::trunc(rect.x + rect.w);
    const float bottom = std::trunc(rect.y + rect.h);
    const bool movesLeft = mode == 1 || mode == 4 || mode == 7;
    const bool movesRight = mode == 3 || mode == 6 || mode == 9;
    const bool movesTop = mode == 1 || mode == 2 || mode == 3;
    const bool movesBottom = mode == 7 || mode == 8 || mode == 9;
    if (movesLeft) {
        // With a band of 15 and a frame from 100 to 300, a pointer at 290 is held at 270, which
        // leaves a width of 30.
        rect.x = std::min(x, right - least);
        rect.w = right - rect.x;
    }
    if (movesRight) rect.w = std::max(x - rect.x, least);
    if (movesTop) {
        rect.y = std::min(y, bottom - least);
        rect.h = bottom - rect.y;
    }
    if (movesBottom) rect.h = std::max(y - rect.y, least);
    for (const auto& handler : changeHandlers) handler(rect);
}

void ResizeFrame::SetRectSource(std::function<FrameRect()> source) {
    rectSource = std::move(source);
    // An empty function switches the source off, and Draw then keeps the rectangle as the last
    // drag left it.
    hasRectSource = static_cast<bool>(rectSource);
}

void ResizeFrame::Draw(float originX, float originY) {
    if (!active) return;
    // Refreshed before the renderer is checked, so that hit tests see the current rectangle even
    // when nothing can be drawn.
    if (hasRectSource) rect = rectSource();
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    const float x = rect.x + originX;
    const float y = rect.y + originY;
    renderer->DrawRectOutline(TRect{int32_t(x), int32_t(y), int32_t(rect.w), int32_t(rect.h)}, 0xFFFF, 1.0f);
    // At a UI scale of 1.5 this is 1: the picture then starts 7 units outside the top-left corner
    // and, being 13 larger, ends 6 beyond the opposite one.
    const float s = UiScale() / 1.5f;
    DrawNinePatch(BlockPicture(BlockPictureResizer), {30, 30, 30, 30},
                  {x - 7.0f * s, y - 7.0f * s, rect.w + 13.0f * s, rect.h + 13.0f * s}, 0xFFFFFF, 0.8f, s / 2.0f);
}
