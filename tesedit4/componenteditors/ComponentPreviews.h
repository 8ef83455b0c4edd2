#pragma once

// What the scene canvas draws of components: the lines, in screen
// coordinates, of a transform's cross and of the Box2D fixtures under the
// object's transform, cut to whole pixels; and the content kinds' real
// text, particles, movie and tile map, and the shader's set-up, each made
// on its record's first draw and kept by the record.

#include "componenteditors/ComponentRecords.h"
#include "paintbox/IPaintBox.h"

#include "platform/wxString.h"
#include "render/math/RenderMath.h"

#include <vector>

class TFontManager;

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

// The editor's fonts for text previews, made as they are first drawn.
TFontManager& PreviewFonts();
// Every "<br/>" of a text component's text as a line break.
wxString WithLineBreaks(const wxString& text);
// Where a movie plays: its offset under the transform, the video's size
// times the transform's scales and the component's scale.
TRectF MovieRectOnCanvas(const TMatrix3& transform, float offsetX, float offsetY, int32_t videoWidth,
                         int32_t videoHeight, float scale);
