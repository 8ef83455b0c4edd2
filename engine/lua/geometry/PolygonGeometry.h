// Integer geometry shared by the script commands, the way system, the
// characters, the particles and the editor's polygon tools: directions,
// segment and polygon tests, polygon lists kept as one flat point list with a
// separator point, bounding rectangles and searches near a position. No state;
// only results are allocated. Screen orientation throughout: y grows downwards.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Geometry.h"
#include "platform/TPtrList.h"

// Separates the polygons of a flat polygon list (DIVIDING_POINT in Lua).
constexpr int32_t kPolygonSeparator = -10000;
inline bool IsPolygonSeparator(const wxPoint& p) {
    return p.x == kPolygonSeparator && p.y == kPolygonSeparator;
}

// Whole degrees 0..359, counter-clockwise from the positive x axis as seen on
// screen: 0 right, 90 up, 180 left, 270 down. (0, 0) gives 270.
int VectorToDirection(float dx, float dy);
// The distance between two directions, 0..180.
int AngularDistance(int a, int b);

// The foot of the perpendicular from p on the line through a and b, the
// offsets truncated; a when a equals b.
wxPoint ProjectPointOnLine(const wxPoint& a, const wxPoint& b, const wxPoint& p);
// (a + (b - a) * v.first, v.second).
std::pair<float, float> LerpFirstComponent(const std::pair<float, float>& v, float a, float b);

// The cross-product signs of each segment's ends against the other segment
// differ: a touching end counts as a crossing, collinear segments never cross.
bool SegmentsIntersect(const wxPoint& a, const wxPoint& b, const wxPoint& c, const wxPoint& d);
// Any edge of any polygon (closing edges included) crosses ab by that test.
bool SegmentCrossesPolygons(const wxPoint& a, const wxPoint& b, const TPtrList& polygons);

// The crossings of the horizontal line through p decide: a point on the
// outline is outside, a peak or valley vertex is crossed twice, a vertex the
// outline passes through once. Fewer than three points contain nothing.
bool IsPointInsidePolygon(const wxPoint& p, const TPointList& polygon);
// Inside an odd number of the polygons: an inner polygon is a hole.
bool IsPointInsidePolygons(const wxPoint& p, const TPtrList& polygons);

// One separator between consecutive non-empty polygons; empty ones vanish.
void PolygonsToPointList(const TPtrList& polygons, TPointList& out);
// Every run between separators becomes a polygon; false when one of them has
// fewer than three points (it is kept all the same).
bool SplitPolygonList(const TPointList& points, TPtrList& out);
// base plus the flat-list length of the first n polygons (each with its
// separator): the flat index of polygon n's first point.
int32_t PolygonPointOffset(const TPtrList& polygons, int32_t n, int32_t base);
// (-1, -1) for an index outside its list.
wxPoint GetPolygonPoint(const TPtrList& polygons, int32_t polygonIndex, int32_t pointIndex);

// Inclusive pixel extents; (0, 0, 0, 0) for no points.
TRect PointsBoundingRect(const TPointList& points);
TRect PolygonsBoundingRect(const TPtrList& polygons);

// The first point whose square of side size, offset up and left, holds p
// (edges included), or -1.
int32_t FindPointNear(const wxPoint& p, const TPointList& points, int32_t size, int32_t offset);
bool FindPolygonPointNear(const wxPoint& p, const TPtrList& polygons, int32_t& polygonIndex,
                          int32_t& pointIndex, int32_t size, int32_t offset);
// The first edge passing within a pixel of p. insertIndex is the edge end's
// index (where a new point goes), onEdge the point of the edge next to p.
bool FindNearestPolygonEdge(const wxPoint& p, const TPtrList& polygons, int32_t& polygonIndex,
                            int32_t& insertIndex, wxPoint& onEdge);
// The first rectangle holding p (edges included), or -1.
int32_t FindContainingShape(const wxPoint& p, const std::vector<TRect>& shapes);
