/*
 * Rectangle arithmetic on a corner plus a size: most functions go through the right and bottom
 * edges and turn them back into a width and height.
 */
#include "ui/toolkit/UiGeometry.h"

#include <algorithm>

// All four edges count as inside: x 0 with width 10 contains both 0 and 10.
bool RectContains(const UiPoint& point, const UiRect& rect) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

void RectIntersect(UiRect& rect, const UiRect& other) {
    const float left = std::max(rect.x, other.x);
    const float top = std::max(rect.y, other.y);
    const float right = std::min(rect.x + rect.width, other.x + other.width);
    const float bottom = std::min(rect.y + rect.height, other.y + other.height);
    rect.x = left;
    rect.y = top;
    rect.width = right - left;
    rect.height = bottom - top;
    // Rectangles that miss or only touch end with both sizes 0, while x and y keep the computed
    // corner.
    if (rect.width <= 0 || rect.height <= 0) {
        rect.width = 0;
        rect.height = 0;
    }
}

void RectShrink(UiRect& rect, int32_t d) {
    rect.x += float(d);
    rect.y += float(d);
    // Not clamped: a width of 4 shrunk by 3 becomes -2.
    rect.width -= float(2 * d);
    rect.height -= float(2 * d);
}

void RectGrow(UiRect& rect, int32_t d) {
    RectShrink(rect, -d);
}

void RectExtendTo(UiRect& rect, int32_t px, int32_t py) {
    // The far edges are taken before x and y move: x 10 with width 5 extended to 4 gives x 4 and
    // width 11.
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    rect.x = std::min(rect.x, float(px));
    rect.y = std::min(rect.y, float(py));
    // A point left of or above the rectangle moves that edge; the far edges
    // stay where they were unless the point lies beyond them.
    rect.width = float(px) > right ? float(px) - rect.x : right - rect.x;
    rect.height = float(py) > bottom ? float(py) - rect.y : bottom - rect.y;
}

// An empty rectangle still counts with its corner, so it can stretch the result.
UiRect RectBounds(const UiRect& a, const UiRect& b) {
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}
