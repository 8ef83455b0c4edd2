// Where a character may walk on its scene and how it gets there. Each running
// character owns one, loaded from the way system of the scene it stands on:
// the walkable borders (polygons of a flat point list, the even-odd rule
// deciding inside), their triangles, the way points with their relations and
// the size interpolation over them. It answers the geometric questions of a
// walk, plans one as a list of points (through the way points, or around the
// border corners when no way point is in sight, or by sliding along a wall
// for the game pad) and moves a walking position along the plan step by step.
// Starting, turning and ending walks as a behaviour of the character is not
// its business. Way-point positions and relations are read at Load.
#pragma once

#include <cstdint>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "game/objects/TBorderPathSearch.h"
#include "game/objects/TWayPointGraph.h"
#include "lua/geometry/TWayScale.h"
#include "lua/geometry/WalkTriangle.h"
#include "platform/Geometry.h"
#include "platform/TPtrList.h"

class TGWaySystem {
public:
    TGWaySystem() = default;
    TGWaySystem(const TGWaySystem&) = delete;
    TGWaySystem& operator=(const TGWaySystem&) = delete;

    // True when the border list holds at least 3 points (the character's
    // has-borders flag). An empty handle gives an empty way system.
    bool Load(const TTesObjRef& waySystem);

    // A border edge crosses or touches the segment; a segment of no length
    // only when it lies on an edge.
    bool IsSegmentBlocked(const wxPoint& a, const wxPoint& b) const;
    // Empty when there are no way points; the earlier one on equal distances.
    TTesObjRef FindNearestWayPoint(const wxPoint& point) const;
    // The way points seen from the point (not blocked), in list order, into
    // out; the result is the nearest of them, empty when none.
    TTesObjRef FindVisibleWayPoints(const wxPoint& point, TObjectVector& out) const;
    bool AreWayPointsConnected(const TTesObjRef& a, const TTesObjRef& b) const;

    // Plans a blocked walk through the way points towards the one nearest to
    // the destination (target). On success the path runs from the farthest
    // way point in sight, and goes straight to the destination from the first
    // path point that sees it; otherwise it ends at the target (final stop).
    // With no way point in sight it goes around the border corners. An empty
    // target (no way points) is refused: such a walk goes straight or not at all.
    bool PlanPath(const TTesObjRef& targetWayPoint, const wxPoint& start, const wxPoint& destination);
    // A walk straight to the destination.
    void SetDirectDestination(const wxPoint& destination);
    // The game pad's walk towards wanted: straight when it is walkable, else
    // along the border nearby when that turns the motion by at most 80 degrees.
    bool PlanSlide(const wxPoint& start, const wxPoint& wanted);
    // Moves the walk position by stepLength towards the current target, once a
    // frame; direction is set (degrees) at the start of each leg. True on arrival.
    bool Step(float& x, float& y, int& direction, float stepLength);

    const wxPoint& GetDestination() const { return m_destination; }
    int GetDirectionToTarget(const wxPoint& from) const;
    bool HasFinalStop() const { return m_finalStop; }
    // Brings a point up to 10 pixels outside the walkable triangles onto them.
    wxPoint ClampToWalkable(const wxPoint& point) const;
    float GetScaleAt(const wxPoint& point) const { return m_scale.ScaleAt(point); }

    const TPtrList& GetBorders() const { return m_borders; }
    const TObjectVector& GetWayPoints() const { return m_wayPoints; }
    const std::vector<WalkTriangle>& GetWalkableTriangles() const { return m_walkableTriangles; }
    // Per border polygon, the polygons that lie inside it.
    const std::vector<std::vector<int>>& GetHoles() const { return m_holes; }
    const TPointList& GetPath() const { return m_path; }
    int GetPathIndex() const { return m_pathIndex; }
    bool IsDirect() const { return m_direct; }
    bool IsMoving() const { return m_moving; }
    const TTesObjRef& GetTargetWayPoint() const { return m_targetWayPoint; }
    const TObjectVector& GetVisibleWayPoints() const { return m_visibleWayPoints; }

private:
    void LoadBorders(const TTesObjRef& waySystem);
    void Triangulate();
    void ResetPlan();
    bool PlanWithoutWayPoints(const wxPoint& start, const wxPoint& destination);
    void SkipToFarthestVisible();
    bool EndPlan(const wxPoint& destination);
    const wxPoint& WayPointPosition(const TTesObjRef& point) const;

    TWayScale m_scale;
    TPtrList m_borders;
    TObjectVector m_wayPoints;
    TWayPointGraph m_graph;
    TBorderPathSearch m_borderSearch;
    TPointList m_path;
    int m_pathIndex = -1;
    bool m_moving = false;
    TTesObjRef m_targetWayPoint;
    TObjectVector m_visibleWayPoints;
    std::vector<WalkTriangle> m_walkableTriangles;
    std::vector<std::vector<int>> m_holes;
    wxPoint m_destination;
    bool m_direct = false;
    bool m_finalStop = true;
};
