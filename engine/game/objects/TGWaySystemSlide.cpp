// The way system's answers from its walkable triangles: bringing a point
// that stands just outside back onto them, and the game pad's slide along a
// wall when the stick points out of the area.
#include <algorithm>
#include <cmath>

#include "game/objects/TGWaySystem.h"
#include "lua/geometry/PolygonGeometry.h"

namespace {

// Loosely inside: every weight at least this far below 0.
constexpr double kLooseTolerance = 0.2;

// A possible end of a slide; turn stays 0 until PlanSlide fills in how many degrees it departs
// from the wanted motion.
struct TSlideCandidate {
    double x, y;
    int turn;
};

// The segments cross with both parameters within 0 .. 1; parallel ones never.
bool SegmentsMeet(double ax, double ay, double bx, double by, const wxPoint& p, const wxPoint& q) {
    // Solves a + t * r = p + u * s with cross products. For (0, 0) to (10, 0) against (4, -5) to
    // (4, 5) the denominator is 100, t is 0.4 and u is 0.5, so they meet. Touching at an end
    // counts too.
    const double rx = bx - ax, ry = by - ay, sx = double(q.x) - p.x, sy = double(q.y) - p.y;
    const double denominator = rx * sy - ry * sx;
    if (denominator == 0) return false;
    const double ox = p.x - ax, oy = p.y - ay;
    const double t = (ox * sy - oy * sx) / denominator, u = (ox * ry - oy * rx) / denominator;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

int DegreesTowards(double fromX, double fromY, double toX, double toY) {
    // The cast cuts towards zero, so the result is a whole number of degrees from -180 to 180.
    return static_cast<int>(std::atan2(toY - fromY, toX - fromX) * 180 / 3.14159265359);
}

// Where the circle of radius r around the start meets the edge p -> q, each
// meeting point moved 2 pixels to either side of the edge.
void AddEdgeCandidates(const wxPoint& start, double r, const wxPoint& p, const wxPoint& q,
                       std::vector<TSlideCandidate>& out) {
    // Puts the edge point p + t * f into the circle's equation and solves the quadratic for t.
    // With start (0, 0), r 10 and the edge (-20, 6) to (20, 6), t is 0.7 and 0.3, the points (8,
    // 6) and (-8, 6).
    const double fx = double(q.x) - p.x, fy = double(q.y) - p.y;
    const double a = fx * fx + fy * fy;
    if (a == 0) return;
    const double ox = double(p.x) - start.x, oy = double(p.y) - start.y;
    const double b = 2 * (ox * fx + oy * fy), c = ox * ox + oy * oy - r * r;
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return;
    const double root = std::sqrt(discriminant);
    const double t1 = (-b + root) / (2 * a), t2 = (-b - root) / (2 * a);
    const bool firstOn = t1 >= 0 && t1 <= 1, secondOn = t2 >= 0 && t2 <= 1;
    if (!firstOn && !secondOn) return;
    // When only one meeting point lies on the edge it fills both places, and its candidates are
    // simply added twice.
    const double t[2] = {firstOn ? t1 : t2, secondOn ? t2 : t1};
    const double length = std::sqrt(a), ux = -fx / length, uy = -fy / length;
    for (double along : t) {
        const double x = p.x + fx * along, y = p.y + fy * along;
        // Both sides are offered because the edge does not tell which one is walkable; PlanSlide
        // finds out. The point (8, 6) above gives (8, 8) and (8, 4).
        out.push_back({x + 2 * uy, y - 2 * ux, 0});
        out.push_back({x - 2 * uy, y + 2 * ux, 0});
    }
}

} // namespace

wxPoint TGWaySystem::ClampToWalkable(const wxPoint& point) const {
    // A point already inside comes back unchanged, before any rounding can shift it.
    for (const WalkTriangle& triangle : m_walkableTriangles)
        if (triangle.Contains(point)) return point;
    double best = 10000000, bestX = 0, bestY = 0;
    bool found = false;
    for (const WalkTriangle& triangle : m_walkableTriangles) {
        // This tolerance is in weights, not pixels, so how far it reaches depends on the triangle;
        // the limit in pixels comes after the loop.
        if (!triangle.ContainsWithin(point.x, point.y, kLooseTolerance)) continue;
        double x, y;
        triangle.ClosestPointOnTriangle(point.x, point.y, x, y);
        const double distance = (x - point.x) * (x - point.x) + (y - point.y) * (y - point.y);
        if (distance >= best) continue;
        best = distance;
        bestX = x;
        bestY = y;
        found = true;
    }
    // The distance is squared, so 100 means 10 pixels. Without a triangle near enough the point is
    // returned as it is.
    if (!found || best >= 100) return point;
    return wxPoint(static_cast<int32_t>(bestX), static_cast<int32_t>(bestY));
}

bool TGWaySystem::PlanSlide(const wxPoint& start, const wxPoint& wanted) {
    ResetPlan();
    auto walkable = [&](const wxPoint& p) {
        return std::any_of(m_walkableTriangles.begin(), m_walkableTriangles.end(),
                           [&](const WalkTriangle& triangle) { return triangle.Contains(p); });
    };
    auto take = [&](const wxPoint& p) {
        // A path of one point that is also the destination, so Step reports arrival there whatever
        // the final-stop flag holds.
        m_path.assign(1, p);
        m_pathIndex = 0;
        m_destination = p;
        return true;
    };
    if (walkable(wanted)) return take(wanted);
    const bool startNear =
        std::any_of(m_walkableTriangles.begin(), m_walkableTriangles.end(), [&](const WalkTriangle& t) {
            return t.ContainsWithin(start.x, start.y, kLooseTolerance);
        });
    if (!startNear) return false;
    // The slide covers the same distance as the wanted motion, apart from the 2-pixel shift off
    // the edge.
    const double r = std::hypot(double(wanted.x) - start.x, double(wanted.y) - start.y);
    std::vector<TSlideCandidate> candidates;
    for (const TPointList* polygon : m_borders)
        for (size_t i = 0; i < polygon->size(); ++i)
            AddEdgeCandidates(start, r, (*polygon)[i], (*polygon)[(i + 1) % polygon->size()], candidates);
    // Both angles are measured from the end point back to the start, which leaves the difference
    // between them the same as looking forward.
    const int wantedTurn = DegreesTowards(wanted.x, wanted.y, start.x, start.y);
    for (TSlideCandidate& candidate : candidates)
        candidate.turn =
            AngularDistance(DegreesTowards(candidate.x, candidate.y, start.x, start.y), wantedTurn);
    // The smallest turn is tried first, and equal turns keep the order of the borders.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TSlideCandidate& a, const TSlideCandidate& b) { return a.turn < b.turn; });
    for (const TSlideCandidate& candidate : candidates) {
        // Sorted by turn, so the candidates after this one are no better and the search can end.
        if (candidate.turn > 80) return false;
        // Rejects ends behind a wall. With the edge at y = 6 and (6, 8) wanted from (0, 0), (8, 8)
        // turns less but crosses the edge, while (8, 4), a turn of 27 degrees, stays in front of
        // it.
        const bool crosses = std::any_of(m_borders.begin(), m_borders.end(), [&](const TPointList* polygon) {
            for (size_t i = 0; i < polygon->size(); ++i)
                if (SegmentsMeet(start.x, start.y, candidate.x, candidate.y, (*polygon)[i],
                                 (*polygon)[(i + 1) % polygon->size()]))
                    return true;
            return false;
        });
        const wxPoint target(static_cast<int32_t>(candidate.x), static_cast<int32_t>(candidate.y));
        if (!crosses && walkable(target)) return take(target);
    }
    return false;
}
