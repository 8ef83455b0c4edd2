#pragma once

// The toolkit's drawing state and the few renderer calls its base classes
// make. The draw offset is the screen position of the component being
// drawn: containers advance it by each child's position while they draw the
// child, and a root draw starts it at (0, 0). Without a renderer (logic
// tests, a host that has not started one) the drawing helpers do nothing.

#include "ui/toolkit/UiGeometry.h"

#include <cstdint>
#include <string>

class TFreetypeFont;

UiPoint& DrawOrigin();
// The root that draws areas again (BaseContainer::DrawAreas), null
// otherwise: containers then leave out the children that lie wholly
// outside its clip.
class BaseContainer;
const BaseContainer*& RootDrawingAreas();

// Moves the draw offset by (dx, dy) for the lifetime of the object.
class DrawOffsetShift {
public:
    DrawOffsetShift(float dx, float dy) : m_dx(dx), m_dy(dy) {
        DrawOrigin().x += dx;
        DrawOrigin().y += dy;
    }
    ~DrawOffsetShift() {
        DrawOrigin().x -= m_dx;
        DrawOrigin().y -= m_dy;
    }
    DrawOffsetShift(const DrawOffsetShift&) = delete;
    DrawOffsetShift& operator=(const DrawOffsetShift&) = delete;

private:
    float m_dx;
    float m_dy;
};

// The process-wide font of the debug overlays, loaded from the system font
// on first use; null when it cannot be loaded.
TFreetypeFont* DebugFont();

// Renderer calls with int32 rectangles; colours 0x00BBGGRR.
void UiFillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, float alpha);
void UiOutlineRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, float alpha);
// The debug view's outline of a component of that size at the draw offset.
void UiDebugOutline(float width, float height);
// One line of the debug font at scale 1.
void UiDebugText(float x, float y, const std::string& text);
