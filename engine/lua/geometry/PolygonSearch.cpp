// The searches of the editing tools: which point or edge of a polygon lies
// under the mouse, which shape holds it.
#include <cmath>

#include "lua/geometry/PolygonGeometry.h"

namespace {

// The rectangle test of TRect (all four edges included), without its overflow.
bool RectHolds(const wxPoint& p, int64_t left, int64_t top, int64_t width, int64_t height) {
    return left <= p.x && p.x <= left + width && top <= p.y && p.y <= top + height;
}

// The square of side size whose corner is offset up and left of q.
bool NearPoint(const wxPoint& p, const wxPoint& q, int32_t size, int32_t offset) {
    return RectHolds(p, int64_t(q.x) - offset, int64_t(q.y) - offset, size, size);
}

// The edge's point next to p when the edge passes within a pixel of p.
bool EdgePassesNear(const wxPoint& p, const wxPoint& start, const wxPoint& end, wxPoint& onEdge) {
    const double dx = static_cast<double>(end.x) - start.x, dy = static_cast<double>(end.y) - start.y;
    if (dx == 0 && dy == 0) return false;
    if (std::fabs(dy) < std::fabs(dx)) {
        const double t = (p.x - start.x) / dx;
        const double y = start.y + dy * t;
        if (t < 0 || t >= 1 || std::fabs(std::trunc(p.y - y)) >= 1.5) return false;
        onEdge = wxPoint(p.x, static_cast<int32_t>(y));
        return true;
    }
    const double t = (p.y - start.y) / dy;
    const double x = start.x + dx * t;
    if (t < 0 || t >= 1 || std::fabs(std::trunc(p.x - x)) >= 1.5) return false;
    onEdge = wxPoint(static_cast<int32_t>(x), p.y);
    return true;
}

} // namespace

int32_t FindPointNear(const wxPoint& p, const TPointList& points, int32_t size, int32_t offset) {
    for (size_t i = 0; i < points.size(); ++i)
        if (NearPoint(p, points[i], size, offset)) return static_cast<int32_t>(i);
    return -1;
}

bool FindPolygonPointNear(const wxPoint& p, const TPtrList& polygons, int32_t& polygonIndex,
                          int32_t& pointIndex, int32_t size, int32_t offset) {
    for (size_t i = 0; i < polygons.Count(); ++i) {
        const int32_t found = FindPointNear(p, *polygons.At(i), size, offset);
        if (found < 0) continue;
        polygonIndex = static_cast<int32_t>(i);
        pointIndex = found;
        return true;
    }
    return false;
}

bool FindNearestPolygonEdge(const wxPoint& p, const TPtrList& polygons, int32_t& polygonIndex,
                            int32_t& insertIndex, wxPoint& onEdge) {
    for (size_t i = 0; i < polygons.Count(); ++i) {
        const TPointList& polygon = *polygons.At(i);
        const size_t n = polygon.size();
        for (size_t k = 0; k < n; ++k) {
            if (!EdgePassesNear(p, polygon[k], polygon[(k + 1) % n], onEdge)) continue;
            polygonIndex = static_cast<int32_t>(i);
            insertIndex = static_cast<int32_t>(k + 1);
            return true;
        }
    }
    return false;
}

int32_t FindContainingShape(const wxPoint& p, const std::vector<TRect>& shapes) {
    for (size_t i = 0; i < shapes.size(); ++i)
        if (RectHolds(p, shapes[i].x, shapes[i].y, shapes[i].width, shapes[i].height))
            return static_cast<int32_t>(i);
    return -1;
}
