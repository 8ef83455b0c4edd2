// A constrained Delaunay triangulation of integer points: the walkable areas
// of the way system and the size interpolation over sized way points are cut
// into triangles by it. Every ring's edges become triangle edges; the result
// covers what lies inside an odd number of rings (a ring inside another is a
// hole, a ring inside that hole an island again). All tests are exact, so
// collinear and touching input is decided, not guessed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/TPtrList.h"

// Larger coordinates are refused: the in-circle test must stay exact.
constexpr int32_t kTriangulationCoordinateLimit = 1 << 24;

enum class eTriangulation {
    Done,
    // A coordinate beyond kTriangulationCoordinateLimit.
    OutOfRange,
    // Two ring edges cross: the rings do not bound an area.
    CrossingEdges,
};

using TTriangleCorners = std::array<wxPoint, 3>;

// Repeated points are merged; inner points become corners of the triangles
// around them. On failure out is left empty.
eTriangulation TriangulateRings(const std::vector<const TPointList*>& rings, const TPointList& innerPoints,
                                std::vector<TTriangleCorners>& out);
