// The grab handles of an edited rectangle: their size from its width, where
// they sit, and which part of the rectangle a point grabs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

struct HandleSize {
    int32_t size;
    int32_t offset;
};

// Only the width decides.
HandleSize HandleSizeFor(int32_t width);

// The corners, plus the middle of the top and bottom edges above 16 tall and
// of the left and right edges above 16 wide.
std::vector<TRect> HandleRects(const TRect& rect);

// The part grabbed across and down: 0 the middle, 1 left or top, 2 right or
// bottom; (0, 0) is the body, which moves.
struct HitZone {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const HitZone& other) const { return x == other.x && y == other.y; }
};
HitZone HitZoneAt(const TRect& rect, const wxPoint& point);

// Negative extents turned around, as a new rectangle is stored.
TRect NormalizedRect(const TRect& rect);
