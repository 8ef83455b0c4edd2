#pragma once

// The geometric core of the polyline tessellator: one segment, or one joint
// of three points with the half segments on either side, becomes triangles
// (an opaque core and transparent fade bands), with the line ends and the
// joint shapes. Short segments that fold back into their neighbour are found
// and their triangles clipped or redistributed. Everything lands in the
// anchor's triangle mesh; arcs are built as strips and appended.
//
// Precision: points and vectors are doubles; half-thicknesses, fade widths,
// cut parameters and arc angles are floats.

#include "render/shapes/Polyline.h"
#include "render/shapes/ShapeMesh.h"
#include "render/shapes/ShapeTypes.h"

// The per-point state of an anchor's solution.
struct JointInfo {
    ShapePoint miter;      // M: to the outer intersection of the two core edges
    ShapePoint miterFade;  // F
    ShapePoint thickness;  // T: core half-thickness of the segment leaving the point
    ShapePoint fade;       // R
    ShapePoint capStep;    // B
    ShapePoint incomingThickness; // U: of the segment arriving, with this point's width
    ShapePoint incomingFade;      // V
    float t = 0.0f;
    float r = 0.0f;
    bool coreDegenerate = false;
    bool fadeDegenerate = false;
    bool firstFull = false;
    ShapePoint cutPoint;
    ShapePoint fadeCutPoint;
    float cutParameter = 0.0f;
    bool fadeFullyDegenerate = false;
    int8_t kind = 0; // joint kind for the middle point, cap kind for the ends
};

struct Anchor {
    ShapePoint points[3];
    ShapeColor colors[3];
    double widths[3] = {0.0, 0.0, 0.0};
    ShapePoint capStart;
    ShapePoint capEnd;
    JointInfo joints[3];
    ShapeMesh mesh{ShapeMesh::kTriangles};
};

struct SegmentVectors {
    ShapePoint thickness; // T
    ShapePoint fade;      // R
    ShapePoint direction; // D, a unit vector unless the segment has no length
    float t = 0.0f;
    float r = 0.0f;
    float length = 0.0f;
};

// Core half-thickness t and fade width r of a line width.
void ThicknessForWidth(double width, float& t, float& r);
// The angle step of arcs on a line of that thickness.
float RoundJointStep(float t, float r);

// In segment mode thin axis-parallel lines on whole coordinates move half a
// pixel (a and b with them) so they cover one pixel row exactly.
SegmentVectors MakeSegmentVectors(ShapePoint& a, ShapePoint& b, const PolylineOptions& options, double width,
                                  bool segmentMode);

// The segment from point 0 to point 1 of the anchor; end cap kind -1 means
// the options' cap kind.
void AnchorSegment(Anchor& anchor, const PolylineOptions& options, bool capFirst, bool capLast,
                   int8_t endCapKind);
// The joint at point 1; 1 when solved as a joint, 0 when drawn as separate
// segments.
int SolveAnchor(Anchor& anchor, PolylineOptions options, bool capFirst, bool capLast);

// Pushes the pairs (outer point, apparent centre or inner point) of the arc
// from vector 1 to vector 2 around centre, the shorter way.
void ArcByVectors(ShapeMesh& mesh, const ShapePoint& centre, const ShapeColor& color,
                  const ShapeColor& innerColor, const ShapePoint& vector1, const ShapePoint& vector2, float step,
                  float radius, float innerRadius, bool ignoreEnds, const ShapePoint* apparentCentre);
void InnerArc(ShapeMesh& mesh, const ShapePoint& centre, const ShapeColor& color, const ShapeColor& innerColor,
              bool ignoreEnds, const ShapePoint* apparentCentre, float step, float angle1, float angle2,
              float radius, float innerRadius);
