#pragma once

// The toolkit's float geometry: component rectangles and pointer positions
// in pixels. Plain values; the helpers follow the toolkit's rules (edges
// included in hit tests, an empty intersection collapses to zero size).

#include <cstdint>

struct UiPoint {
    float x = 0;
    float y = 0;
};

struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// Both edges count as inside.
bool RectContains(const UiPoint& point, const UiRect& rect);
// rect becomes its intersection with other; a width or height of 0 or less
// makes both 0 (left and top keep their computed values).
void RectIntersect(UiRect& rect, const UiRect& other);
void RectShrink(UiRect& rect, int32_t d);
void RectGrow(UiRect& rect, int32_t d);
// Grows the rectangle until it holds the point.
void RectExtendTo(UiRect& rect, int32_t px, int32_t py);
// The smallest rectangle holding both.
UiRect RectBounds(const UiRect& a, const UiRect& b);

inline UiPoint PointSub(const UiPoint& a, const UiPoint& b) {
    return {a.x - b.x, a.y - b.y};
}
inline UiPoint PointAdd(const UiPoint& a, const UiPoint& b) {
    return {a.x + b.x, a.y + b.y};
}

struct IntPair {
    int32_t first = 0;
    int32_t second = 0;
};

// Lexicographic: first, then second.
inline bool PairLessEqual(const IntPair& a, const IntPair& b) {
    return a.first < b.first || (a.first == b.first && a.second <= b.second);
}
inline bool PairEqual(const IntPair& a, const IntPair& b) {
    return a.first == b.first && a.second == b.second;
}
