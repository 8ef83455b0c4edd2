// Random walkable areas for property tests: a simple outer polygon with
// simple holes that neither touch it nor one another, on an integer grid
// (a coarse grid makes collinear corners and legs through corners common).
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "lua/geometry/ExactPredicates.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/TPtrList.h"

namespace random_polygons {

// Closed segments share a point (collinear overlaps included).
inline bool SegmentsTouch(const wxPoint& a, const wxPoint& b, const wxPoint& c, const wxPoint& d) {
    const int o1 = OrientSign(a, b, c), o2 = OrientSign(a, b, d);
    const int o3 = OrientSign(c, d, a), o4 = OrientSign(c, d, b);
    auto within = [](const wxPoint& p, const wxPoint& q, const wxPoint& r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
           (o4 == 0 && within(c, d, b));
}

// No repeated corner, no edge touching a non-adjacent edge, no edge doubling back.
inline bool IsSimple(const TPointList& ring) {
    const size_t n = ring.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (ring[i] == ring[j]) return false;
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            const wxPoint &a = ring[i], &b = ring[(i + 1) % n], &c = ring[j], &d = ring[(j + 1) % n];
            if (!adjacent && SegmentsTouch(a, b, c, d)) return false;
        }
    for (size_t i = 0; i < n; ++i) {
        const wxPoint &a = ring[i], &b = ring[(i + 1) % n], &c = ring[(i + 2) % n];
        const int64_t dot = int64_t(b.x - a.x) * (c.x - b.x) + int64_t(b.y - a.y) * (c.y - b.y);
        if (OrientSign(a, b, c) == 0 && dot < 0) return false;
    }
    return true;
}

inline bool RingsTouch(const TPointList& a, const TPointList& b) {
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsTouch(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return false;
}

// A star-shaped ring around the centre, corners snapped to the grid.
inline TPointList StarRing(std::mt19937& rng, wxPoint centre, int minRadius, int maxRadius, int corners,
                           int grid) {
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    std::uniform_int_distribution<int> radius(minRadius, maxRadius);
    std::vector<double> angles(static_cast<size_t>(corners));
    for (double& a : angles)
        a = angle(rng);
    std::sort(angles.begin(), angles.end());
    TPointList ring;
    for (double a : angles) {
        const double r = radius(rng);
        const int x = static_cast<int>(std::lround((centre.x + r * std::cos(a)) / grid)) * grid;
        const int y = static_cast<int>(std::lround((centre.y + r * std::sin(a)) / grid)) * grid;
        ring.emplace_back(x, y);
    }
    return ring;
}

struct TArea {
    TPointList outer;
    std::vector<TPointList> holes;

    TPtrList Polygons() const {
        TPtrList list;
        list.AppendCopy(outer);
        for (const TPointList& hole : holes)
            list.AppendCopy(hole);
        return list;
    }
    // Strictly inside the outer ring and outside every hole, on no edge.
    bool HoldsStrictly(const wxPoint& p) const {
        auto onRing = [&](const TPointList& ring) {
            for (size_t i = 0; i < ring.size(); ++i)
                if (SegmentsTouch(ring[i], ring[(i + 1) % ring.size()], p, p)) return true;
            return false;
        };
        if (onRing(outer) || !IsPointInsidePolygon(p, outer)) return false;
        for (const TPointList& hole : holes)
            if (onRing(hole) || IsPointInsidePolygon(p, hole)) return false;
        return true;
    }
};

// An outer ring of about 400 pixels and up to holeCount holes.
inline TArea RandomArea(std::mt19937& rng, int holeCount, int grid) {
    TArea area;
    std::uniform_int_distribution<int> outerCorners(4, 12);
    do
        area.outer = StarRing(rng, {200, 200}, 120, 200, outerCorners(rng), grid);
    while (!IsSimple(area.outer));
    std::uniform_int_distribution<int> place(60, 340), holeCorners(3, 6);
    for (int attempt = 0; attempt < 60 && static_cast<int>(area.holes.size()) < holeCount; ++attempt) {
        const TPointList hole = StarRing(rng, {place(rng), place(rng)}, 12, 45, holeCorners(rng), grid);
        if (!IsSimple(hole) || RingsTouch(hole, area.outer)) continue;
        bool fits = std::all_of(hole.begin(), hole.end(),
                                [&](const wxPoint& p) { return IsPointInsidePolygon(p, area.outer); });
        for (const TPointList& other : area.holes)
            fits = fits && !RingsTouch(hole, other) && !IsPointInsidePolygon(other[0], hole) &&
                   !IsPointInsidePolygon(hole[0], other);
        if (fits) area.holes.push_back(hole);
    }
    return area;
}

// A point within 0..400 (where RandomArea builds) that the area holds strictly.
inline wxPoint RandomInside(std::mt19937& rng, const TArea& area) {
    std::uniform_int_distribution<int> coordinate(0, 400);
    for (;;) {
        const wxPoint p(coordinate(rng), coordinate(rng));
        if (area.HoldsStrictly(p)) return p;
    }
}

} // namespace random_polygons
