/*
 * Turns the data of a way system into structures for walking, and moves a position along a planned
 * route. Load fills the way points, graph, borders and triangles that the other methods read, so
 * it has to run before any planning. PlanPath and SetDirectDestination leave a plan in the shared
 * path, index, destination and flags. Step then consumes that plan call by call and adds a direct
 * last leg when the path ends short of the destination. Both planners start with ResetPlan, so a
 * refused plan leaves Step with nothing to follow.
 */
#include "game/objects/TGWaySystem.h"

#include <algorithm>
#include <cmath>

#include "data/schema/GameXmlIds.h"
#include "game/objects/WalkableArea.h"
#include "lua/geometry/ConstrainedTriangulation.h"
#include "lua/geometry/ExactPredicates.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/Log.h"

namespace {

// The coordinates are widened before the subtraction because two 32-bit values can differ by more
// than 32 bits hold, and the squares of such differences would overflow 64 bits. Squared distances
// order points just as real ones do, so no root is needed.
TWideInt Distance2(const wxPoint& a, const wxPoint& b) {
    const TWideInt dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    return dx * dx + dy * dy;
}

// A destination with a coordinate of -1 asks for the way point itself.
bool IsWayPointDestination(const wxPoint& p) {
    // One coordinate is enough: (-1, 300) counts as well as (-1, -1).
    return p.x == -1 || p.y == -1;
}

} // namespace

bool TGWaySystem::Load(const TTesObjRef& waySystem) {
    TObjectVector points;
    waySystem.GetLinks(xn::WaySystemPoints, 0, points);
    m_wayPoints.clear();
    // Empty links are dropped here, so the scale and the graph below are built from the same
    // gapless list.
    for (const TTesObjRef& point : points)
        if (!point.IsEmpty()) m_wayPoints.push_back(point);
    m_scale.SetMode(waySystem.GetInt(xn::WaySystemScaleInterpolation));
    m_scale.Build(m_wayPoints);
    m_graph.Build(m_wayPoints);
    // An index of -1 makes Step refuse a path that was planned on the former way points.
    m_pathIndex = -1;
    TPointList flat;
    waySystem.GetPoints(xn::WaySystemBorder, flat);
    SplitPolygonList(flat, m_borders);
    const bool inRange = std::all_of(m_borders.begin(), m_borders.end(), [](const TPointList* polygon) {
        return std::all_of(polygon->begin(), polygon->end(), IsWalkableCoordinate);
    });
    // A single point out of range discards all borders, not just its own polygon. The steps below
    // still run on the empty list, so that search data and triangles of the former way system do
    // not survive.
    if (!inRange) {
        if (GetLogLevel() >= 1)
            Log(1, L"Way system borders reach beyond %d pixels: the scene has no walkable area",
                kWalkableCoordinateLimit);
        m_borders.Clear();
    }
    m_borderSearch.Reset(m_borders);
    Triangulate();
    return inRange && flat.size() >= 3;
}

// A polygon inside another (by its first point) is a hole of it and not
// triangulated itself; an island inside a hole comes back as a walkable part
// of the outer polygon's triangles, as the even-odd rule has it.
void TGWaySystem::Triangulate() {
    const size_t count = m_borders.Count();
    m_walkableTriangles.clear();
    m_holes.assign(count, {});
    std::vector<bool> isHole(count, false);
    // Each ordered pair is tested, so nesting is recorded at every depth. With A around B around
    // C, A gets the holes B and C, B gets C, and only A is triangulated, with all three as rings.
    for (size_t j = 0; j < count; ++j)
        for (size_t k = 0; k < count; ++k) {
            const TPointList& inner = *m_borders.At(k);
            if (j == k || inner.empty() || !PointInPolygon(inner[0].x, inner[0].y, *m_borders.At(j)))
                continue;
            isHole[k] = true;
            m_holes[j].push_back(static_cast<int>(k));
        }
    for (size_t j = 0; j < count; ++j) {
        // A ring of fewer than 3 points encloses no area. Holes are skipped because their outer
        // polygon passes them on as rings.
        if (isHole[j] || m_borders.At(j)->size() < 3) continue;
        std::vector<const TPointList*> rings{m_borders.At(j)};
        for (int hole : m_holes[j])
            rings.push_back(m_borders.At(static_cast<size_t>(hole)));
        std::vector<TTriangleCorners> corners;
        if (TriangulateRings(rings, {}, corners) != eTriangulation::Done) {
            if (GetLogLevel() >= 1)
                Log(1,
                    L"Way system border polygon %d crosses itself or its holes: it gets no walkable "
                    L"triangles",
                    static_cast<int>(j));
            // Only this polygon goes without triangles; the others are still processed, and its
            // border edges go on blocking segments.
            continue;
        }
        for (const TTriangleCorners& c : corners)
            m_walkableTriangles.emplace_back(c[0], c[1], c[2]);
    }
}

bool TGWaySystem::IsSegmentBlocked(const wxPoint& a, const wxPoint& b) const {
    // A segment of no length has no direction to cross an edge with, so it is tested as a point
    // lying on an edge instead. The modulo closes each polygon from its last point to its first.
    if (a != b) return SegmentCrossesPolygons(a, b, m_borders);
    for (const TPointList* polygon : m_borders)
        for (size_t i = 0; i < polygon->size(); ++i)
            if (OnSegment((*polygon)[i], (*polygon)[(i + 1) % polygon->size()], a)) return true;
    return false;
}

const wxPoint& TGWaySystem::WayPointPosition(const TTesObjRef& point) const {
    // IndexOf can give a negative index for a point the graph does not know, so pass only entries
    // of m_wayPoints, as the callers here do.
    return m_graph.Position(m_graph.IndexOf(point));
}

TTesObjRef TGWaySystem::FindNearestWayPoint(const wxPoint& point) const {
    TTesObjRef nearest;
    TWideInt best = 0;
    for (const TTesObjRef& wayPoint : m_wayPoints) {
        const TWideInt distance = Distance2(point, WayPointPosition(wayPoint));
        // The null test lets the first way point in whatever its distance, since best is still 0
        // then.
        if (!nearest.IsNull() && distance >= best) continue;
        nearest = wayPoint;
        best = distance;
    }
    return nearest;
}

TTesObjRef TGWaySystem::FindVisibleWayPoints(const wxPoint& point, TObjectVector& out) const {
    out.clear();
    TTesObjRef nearest;
    TWideInt best = 0;
    for (const TTesObjRef& wayPoint : m_wayPoints) {
        const wxPoint& position = WayPointPosition(wayPoint);
        if (IsSegmentBlocked(point, position)) continue;
        out.push_back(wayPoint);
        const TWideInt distance = Distance2(point, position);
        if (!nearest.IsNull() && distance >= best) continue;
        nearest = wayPoint;
        best = distance;
    }
    return nearest;
}

bool TGWaySystem::AreWayPointsConnected(const TTesObjRef& a, const TTesObjRef& b) const {
    // The same way point counts as connected to itself without asking the graph; two null handles
    // do not.
    if (!a.IsNull() && a.Get() == b.Get()) return true;
    const int from = m_graph.IndexOf(a), to = m_graph.IndexOf(b);
    return from >= 0 && to >= 0 && m_graph.Connected(from, to);
}

void TGWaySystem::ResetPlan() {
    m_path.clear();
    m_pathIndex = -1;
    // With m_moving off, the next Step reports a direction. The destination and the final-stop
    // flag stay as they were, so each planner sets what it needs of them.
    m_moving = false;
    m_direct = false;
}

bool TGWaySystem::PlanPath(const TTesObjRef& targetWayPoint, const wxPoint& start,
                           const wxPoint& destination) {
    ResetPlan();
    m_targetWayPoint = targetWayPoint;
    m_visibleWayPoints.clear();
    if (targetWayPoint.IsEmpty()) return false;
    // The nearest way point in sight becomes the start of the graph search; the full list is kept
    // for SkipToFarthestVisible.
    const TTesObjRef startWayPoint = FindVisibleWayPoints(start, m_visibleWayPoints);
    if (startWayPoint.IsNull()) return PlanWithoutWayPoints(start, destination);
    if (AreWayPointsConnected(startWayPoint, targetWayPoint))
        m_graph.Search(m_graph.IndexOf(startWayPoint), m_graph.IndexOf(targetWayPoint), m_path);
    if (!m_path.empty()) {
        SkipToFarthestVisible();
        // A first point equal to the start would be a leg of no length, so it is dropped. If the
        // path is then empty and the way point itself was asked for, EndPlan returns false: the
        // character already stands there.
        if (m_path.front() == start) {
            m_path.erase(m_path.begin());
            // Standing on the target way point, which does not see the
            // destination: go on as if no way point were in sight.
            if (m_path.empty() && !IsWayPointDestination(destination))
                return PlanWithoutWayPoints(start, destination);
        }
    }
    // Set only now, because PlanWithoutWayPoints returns early on failure and must leave the index
    // at -1. EndPlan puts it back to -1 when the path is empty, for example when the way points
    // are not connected.
    m_pathIndex = 0;
    return EndPlan(destination);
}

bool TGWaySystem::PlanWithoutWayPoints(const wxPoint& start, const wxPoint& destination) {
    if (IsSegmentWalkable(start, destination, m_borders)) {
        m_path.assign(1, destination);
    } else if (!m_borderSearch.FindPath(m_borders, m_path, start, destination)) {
        m_path.clear();
        return false;
    }
    m_pathIndex = 0;
    m_destination = destination;
    // No final stop: should the path end before the destination, Step adds the last leg itself.
    m_finalStop = false;
    return true;
}

// With more than one way point in sight, the walk starts at the farthest
// point of the path that the start sees.
void TGWaySystem::SkipToFarthestVisible() {
    // With one way point in sight the search already started from it, so there is nothing to skip.
    if (m_visibleWayPoints.size() <= 1 || m_path.size() < 2) return;
    // For a path A, B, C, D with A and C in sight, farthest becomes 2 and the walk starts at C.
    // Index 0, the default, erases nothing.
    size_t farthest = 0;
    for (const TTesObjRef& visible : m_visibleWayPoints) {
        const wxPoint& position = WayPointPosition(visible);
        for (size_t j = 1; j < m_path.size(); ++j)
            if (m_path[j] == position) {
                farthest = std::max(farthest, j);
                break;
            }
    }
    m_path.erase(m_path.begin(), m_path.begin() + static_cast<std::ptrdiff_t>(farthest));
}

// The walk leaves the way points at the first path point that sees the
// destination; when none does, it ends at the last way point.
bool TGWaySystem::EndPlan(const wxPoint& destination) {
    if (m_path.empty()) {
        m_pathIndex = -1;
        m_finalStop = IsWayPointDestination(destination);
        return false;
    }
    m_finalStop = true;
    // Assume first that the walk ends at the target way point; the loop below replaces this once a
    // path point sees the destination.
    m_destination = m_path.back();
    if (IsWayPointDestination(destination)) return true;
    for (size_t i = 0; i < m_path.size(); ++i) {
        if (IsSegmentBlocked(m_path[i], destination)) continue;
        m_finalStop = false;
        m_destination = destination;
        // The points after the first one with a free view are cut off: if D of C, D, E sees the
        // destination, C, D remains and Step goes on from D directly.
        m_path.resize(i + 1);
        break;
    }
    return true;
}

void TGWaySystem::SetDirectDestination(const wxPoint& destination) {
    ResetPlan();
    m_finalStop = false;
    m_direct = true;
    m_destination = destination;
}

bool TGWaySystem::Step(float& x, float& y, int& direction, float stepLength) {
    const int last = static_cast<int>(m_path.size()) - 1;
    if (!m_direct && (m_pathIndex < 0 || m_pathIndex > last)) return false;
    wxPoint target = m_direct ? m_destination : m_path[static_cast<size_t>(m_pathIndex)];
    // The direction is written only when a leg starts, so the caller has to keep its value between
    // calls.
    bool report = !m_moving;
    // Arrival at an inner path point sets the position exactly onto it, and the following call
    // gets here and takes up the next point.
    if (std::trunc(x) == target.x && std::trunc(y) == target.y && !m_direct && m_pathIndex < last) {
        target = m_path[static_cast<size_t>(++m_pathIndex)];
        report = true;
    }
    const float dx = float(target.x) - x, dy = float(target.y) - y;
    if (report) direction = VectorToDirection(dx, dy);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // From (0, 0) to (30, 40) with a step of 20, the position goes to (12, 16), then (24, 32). The
    // third step would give (36, 48), which is past the target, so it is set back to (30, 40)
    // below.
    if (distance > 0) {
        x += dx * stepLength / distance;
        y += dy * stepLength / distance;
    }
    // Reached along an axis: at or past the target in the direction of travel.
    const bool reachedX = (dx > 0 && x >= target.x) || (dx < 0 && x <= target.x);
    const bool reachedY = (dy > 0 && y >= target.y) || (dy < 0 && y <= target.y);
    // One axis suffices, since an axis without any distance never reports itself as reached. A
    // distance of 0 counts as arrival.
    if (!reachedX && !reachedY && distance > 0) {
        m_moving = true;
        return false;
    }
    x = float(target.x);
    y = float(target.y);
    if (!m_direct && m_pathIndex < last) {
        m_moving = true;
        return false;
    }
    if (m_finalStop || target == m_destination) return true;
    // The path is used up but the destination lies beyond it. Clearing m_moving makes the next
    // call report the direction of this last leg.
    m_direct = true;
    m_moving = false;
    return false;
}

int TGWaySystem::GetDirectionToTarget(const wxPoint& from) const {
    // After SetDirectDestination the path is empty, so the destination is the target. The
    // differences are taken in double to keep large coordinates from overflowing.
    const bool onPath = m_pathIndex >= 0 && m_pathIndex < static_cast<int>(m_path.size());
    const wxPoint& target = onPath ? m_path[static_cast<size_t>(m_pathIndex)] : m_destination;
    return VectorToDirection(static_cast<float>(double(target.x) - from.x),
                             static_cast<float>(double(target.y) - from.y));
}
