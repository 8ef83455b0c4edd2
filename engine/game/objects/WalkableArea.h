// Where a character may stand and walk on a way system's borders: inside an
// odd number of the border polygons. Every test here is exact: the border
// points and the positions are integers, and a rounded cross product would
// let a leg pass through a corner into a hole or block a leg that only ends
// at a corner. Coordinates beyond kWalkableCoordinateLimit are refused (a
// point there is outside, a segment to it not walkable).
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/TPtrList.h"

constexpr int32_t kWalkableCoordinateLimit = 1 << 24;

inline bool IsWalkableCoordinate(const wxPoint& p) {
    return p.x >= -kWalkableCoordinateLimit && p.x <= kWalkableCoordinateLimit &&
           p.y >= -kWalkableCoordinateLimit && p.y <= kWalkableCoordinateLimit;
}

// Even-odd over the edges that straddle the horizontal line through (x, y),
// counting those that meet it at or left of x: a point on a left or lower
// edge is inside, on a right or upper edge outside. A polygon with no point
// contains nothing.
bool PointInPolygon(int32_t x, int32_t y, const TPointList& polygon);
// Inside an odd number of the border polygons.
bool IsInsideBorders(int32_t x, int32_t y, const TPtrList& borders);
// The closed segment lies in the walkable area: no border crosses it (through
// an edge or through a corner) between its ends, and its stretches off the
// borders are inside. A segment along a border edge is walkable; one that
// runs along an edge and then leaves the area is not.
bool IsSegmentWalkable(const wxPoint& a, const wxPoint& b, const TPtrList& borders);
