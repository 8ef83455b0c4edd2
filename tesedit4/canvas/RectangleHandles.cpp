/*
 * Works out the handles of an edited rectangle and answers which one a point grabs. HandleRects
 * and HitZoneAt both take their size from HandleSizeFor and share the threshold for middle
 * handles, so a change to either value must suit drawing and hitting alike.
 */
#include "canvas/RectangleHandles.h"

#include <cstdlib>

namespace {

constexpr int32_t kMiddleHandlesFrom = 17;

} // namespace

HandleSize HandleSizeFor(int32_t width) {
    if (width > 11) return {5, 4};
    if (width <= 3) return {1, 0};
    // Narrow rectangles get smaller handles: width 11 gives size 4 and offset 3, width 4 gives
    // size 1 and offset 0.
    const int32_t size = (width - 2) / 2;
    return {size, size - 1};
}

std::vector<TRect> HandleRects(const TRect& rect) {
    const HandleSize handle = HandleSizeFor(rect.width);
    const int32_t s = handle.size;
    // The offset is the size less one, so a handle begun that far before the edge pixel ends on
    // it.
    const int32_t right = rect.GetRight() - handle.offset;
    const int32_t bottom = rect.GetBottom() - handle.offset;
    std::vector<TRect> out = {TRect(rect.x, rect.y, s, s), TRect(right, rect.y, s, s),
                              TRect(right, bottom, s, s), TRect(rect.x, bottom, s, s)};
    if (rect.height >= kMiddleHandlesFrom) {
        const int32_t x = rect.x + rect.width / 2 - s / 2;
        out.emplace_back(x, rect.y, s, s);
        out.emplace_back(x, bottom, s, s);
    }
    if (rect.width >= kMiddleHandlesFrom) {
        const int32_t y = rect.y + rect.height / 2 - s / 2;
        out.emplace_back(rect.x, y, s, s);
        out.emplace_back(right, y, s, s);
    }
    return out;
}

// Does not test that the point lies in the rectangle: a dx of -50 still counts as the left side.
HitZone HitZoneAt(const TRect& rect, const wxPoint& point) {
    const int32_t s = HandleSizeFor(rect.width).size;
    const int32_t w = rect.width;
    const int32_t h = rect.height;
    const int32_t dx = point.x - rect.x;
    const int32_t dy = point.y - rect.y;
    if (dx < s) {
        if (dy < s) return {1, 1};
        if (dy >= h - s) return {1, 2};
    } else if (dx >= w - s) {
        if (dy < s) return {2, 1};
        if (dy >= h - s) return {2, 2};
    }
    const bool nearHorizontalMiddle = std::abs(dx - w / 2) <= s / 2;
    const bool nearVerticalMiddle = std::abs(dy - h / 2) < s / 2;
    if (h >= kMiddleHandlesFrom && nearHorizontalMiddle && dx >= s && dx < w - s) {
        if (dy < s) return {0, 1};
        if (dy >= h - s) return {0, 2};
    }
    if (w >= kMiddleHandlesFrom && nearVerticalMiddle) {
        if (dx < s) return {1, 0};
        if (dx >= w - s) return {2, 0};
    }
    return {};
}

TRect NormalizedRect(const TRect& rect) {
    TRect out = rect;
    // An x of 10 with width -4 becomes x 6 with width 4.
    if (out.width < 0) {
        out.x += out.width;
        out.width = -out.width;
    }
    if (out.height < 0) {
        out.y += out.height;
        out.height = -out.height;
    }
    return out;
}
