/*
 * Answers the geometric questions asked of points, segments and polygon outlines: directions,
 * projections, crossings, containment and bounds. A polygon is a list of corners whose last corner
 * joins the first, and several polygons together describe one area by parity. The functions share
 * no state. Crossing and containment tests rest on the exact orientation signs, while directions
 * and projections use floating point and truncate. Polygon sets also convert to and from one flat
 * point list with separator points between the outlines.
 */
#include "lua/geometry/PolygonGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lua/geometry/ExactPredicates.h"

// Degrees run counter-clockwise on a screen whose y grows downwards: (1, 0) gives 0, (0, -1) gives
// 90, (-1, 0) gives 180. The zero vector falls under dx == 0 and gives 270.
int VectorToDirection(float dx, float dy) {
    // A NaN has no direction; it must not reach the integer conversion.
    if (std::isnan(dx) || std::isnan(dy)) return 270;
    if (dx == 0) return dy < 0 ? 90 : 270;
    // The angle in single precision, as the directions of stored games were
    // computed: atan(1) rounds up there, so (1, 1) gives 315, not 316.
    const float angle = std::atan(-dy / dx);
    int e = static_cast<int>(angle * 57.29577950560105);
    // The arctangent covers only the half turn with dx > 0, so a negative dx is turned by 180. For
    // dx > 0 and dy >= 0 the angle is zero or negative; 360 lifts it, and the final modulo brings
    // an exact 360 back to 0.
    if (dx < 0)
        e += 180;
    else if (dy >= 0)
        e += 360;
    return e % 360;
}

int AngularDistance(int a, int b) {
    // Trying b one turn further each way handles the wrap at 0: 350 and 10 give 340, 20 and 700,
    // so 20. This holds for angles within 0 to 359.
    return std::min({std::abs(a - b), std::abs(a - b - 360), std::abs(a - b + 360)});
}

wxPoint ProjectPointOnLine(const wxPoint& a, const wxPoint& b, const wxPoint& p) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0) return a;
    // The fraction is not clamped, so the result may lie beyond either end: from (0,0) to (10,0),
    // the point (15,3) has t = 1.5 and gives (15,0).
    const double t =
        ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) / length2;
    return wxPoint(a.x + static_cast<int32_t>(dx * t), a.y + static_cast<int32_t>(dy * t));
}

std::pair<float, float> LerpFirstComponent(const std::pair<float, float>& v, float a, float b) {
    return {a + (b - a) * v.first, v.second};
}

bool SegmentsIntersect(const wxPoint& a, const wxPoint& b, const wxPoint& c, const wxPoint& d) {
    // Each segment's ends must have different signs against the other. A sign of 0 differs from 1,
    // so touching ends count, but segments on one line have only zeros and give false.
    return OrientSign(a, b, c) != OrientSign(a, b, d) && OrientSign(c, d, a) != OrientSign(c, d, b);
}

bool SegmentCrossesPolygons(const wxPoint& a, const wxPoint& b, const TPtrList& polygons) {
    for (const TPointList* polygon : polygons) {
        const size_t n = polygon->size();
        for (size_t i = 0; i < n; ++i)
            if (SegmentsIntersect(a, b, (*polygon)[i], (*polygon)[(i + 1) % n])) return true;
    }
    return false;
}

// Counted exactly: each edge that passes from one side of the horizontal line
// to the other, ends at or above the line counting as above, crosses once, so
// a vertex the outline passes through counts once and a peak twice or not at
// all, and a horizontal edge never. A point on the outline is outside.
bool IsPointInsidePolygon(const wxPoint& p, const TPointList& polygon) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const wxPoint& a = polygon[i];
        const wxPoint& b = polygon[(i + 1) % n];
        if (OnSegment(a, b, p)) return false;
        if ((a.y > p.y) == (b.y > p.y)) continue;
        const int side = SignOf(Orient(a, b, p));
        // Counts edges to the right of p: for p (5,5), the edge (10,0) to (10,10) has orientation
        // 50 and toggles.
        if (b.y > a.y ? side > 0 : side < 0) inside = !inside;
    }
    return inside;
}

bool IsPointInsidePolygons(const wxPoint& p, const TPtrList& polygons) {
    // A point on a hole's outline is outside the hole, so it still counts as inside the
    // surrounding polygon.
    bool inside = false;
    for (const TPointList* polygon : polygons)
        if (IsPointInsidePolygon(p, *polygon)) inside = !inside;
    return inside;
}

void PolygonsToPointList(const TPtrList& polygons, TPointList& out) {
    out.clear();
    out.reserve(20);
    for (const TPointList* polygon : polygons) {
        if (polygon->empty()) continue;
        if (!out.empty()) out.emplace_back(kPolygonSeparator, kPolygonSeparator);
        out.insert(out.end(), polygon->begin(), polygon->end());
    }
}

bool SplitPolygonList(const TPointList& points, TPtrList& out) {
    out.Clear();
    bool complete = true;
    auto runStart = points.begin();
    while (runStart != points.end()) {
        auto runEnd = std::find_if(runStart, points.end(), IsPolygonSeparator);
        if (runEnd != runStart) {
            out.Append(new TPointList(runStart, runEnd));
            // A run of fewer than three points is still appended; only the result reports it.
            complete = complete && runEnd - runStart >= 3;
        }
        runStart = runEnd == points.end() ? runEnd : runEnd + 1;
    }
    return complete;
}

int32_t PolygonPointOffset(const TPtrList& polygons, int32_t n, int32_t base) {
    const size_t count = std::min(polygons.Count(), static_cast<size_t>(std::max(n, 0)));
    int64_t offset = base;
    // The extra one is the separator: sizes 3 and 4 put the third polygon at base + 9.
    for (size_t i = 0; i < count; ++i)
        offset += static_cast<int64_t>(polygons.At(i)->size()) + 1;
    return static_cast<int32_t>(offset);
}

wxPoint GetPolygonPoint(const TPtrList& polygons, int32_t polygonIndex, int32_t pointIndex) {
    if (polygonIndex < 0 || static_cast<size_t>(polygonIndex) >= polygons.Count()) return wxPoint(-1, -1);
    const TPointList& polygon = *polygons.At(static_cast<size_t>(polygonIndex));
    if (pointIndex < 0 || static_cast<size_t>(pointIndex) >= polygon.size()) return wxPoint(-1, -1);
    return polygon[static_cast<size_t>(pointIndex)];
}

namespace {

struct TExtents {
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    bool any = false;

    void Add(const TPointList& points) {
        for (const wxPoint& p : points) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
            any = true;
        }
    }
    TRect Rect() const {
        if (!any) return TRect();
        // Both border points count, so x from 2 to 5 is 4 wide.
        return TRect(minX, minY, static_cast<int32_t>(int64_t(maxX) - minX + 1),
                     static_cast<int32_t>(int64_t(maxY) - minY + 1));
    }
};

} // namespace

TRect PointsBoundingRect(const TPointList& points) {
    TExtents extents;
    extents.Add(points);
    return extents.Rect();
}

TRect PolygonsBoundingRect(const TPtrList& polygons) {
    TExtents extents;
    for (const TPointList* polygon : polygons)
        extents.Add(*polygon);
    return extents.Rect();
}
