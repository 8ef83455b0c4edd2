#pragma once

// What the scene canvas draws of the outline kinds of components: the
// lines, in screen coordinates, of a transform's cross and of the Box2D
// fixtures under the object's transform, cut to whole pixels.

#include "canvas/paintbox/IPaintBox.h"
#include "componenteditors/ComponentRecords.h"

#include <vector>

struct ComponentLine {
    wxPoint from;
    wxPoint to;
};

// The point (x, y) under the transform, cut towards zero.
wxPoint TransformedPoint(const TMatrix3& transform, float x, float y);
std::vector<ComponentLine> TransformCross(const TMatrix3& transform);
// An open polyline; fewer than two points draw nothing.
std::vector<ComponentLine> EdgeLines(const std::vector<ComponentPoint>& points, const TMatrix3& transform);
// The box's corners under the transform as x, y, width and height.
TRect BoxOnCanvas(const ComponentRect& box, const TMatrix3& transform);
// 24 segments of 15 degrees; the radius scaled by the horizontal scale.
std::vector<ComponentLine> CircleLines(float x, float y, float radius, const TMatrix3& transform);
