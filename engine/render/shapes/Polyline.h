#pragma once

// Anti-aliased lines through the GPU: a list of points, each with its own
// colour and width, becomes coloured triangles with an opaque core and a
// fade band on each side whose outer edge has alpha 0, so blending softens
// the edge without multisampling. Joints are mitred, bevelled or round; ends
// are butt, round, square or rect. Nearly straight stretches take a cheaper
// path without joint solving. The triangles are drawn at once, or appended
// to a caller's mesh (tessellate only) to be drawn with others in one go.
//
// Input with a coordinate or a width that is not a finite number draws
// nothing; repeated points are dropped first, so zero-length pieces never
// reach the geometry.

#include "render/shapes/ShapeTypes.h"

#include <cstdint>

class ShapeMesh;

enum ShapeJoint : int8_t { kJointMiter = 0, kJointBevel = 1, kJointRound = 2 };
enum ShapeCap : int8_t { kCapButt = 0, kCapRound = 1, kCapSquare = 2, kCapRect = 3 };

struct TessellationOptions {
    // Outline every produced triangle in thin red lines (a debugging aid).
    bool triangulation = false;
    // With a mesh: append the triangles to it instead of drawing them.
    bool tessellateOnly = false;
    ShapeMesh* mesh = nullptr; // in triangle mode
};

struct PolylineOptions {
    TessellationOptions* tessellation = nullptr;
    int8_t joint = kJointMiter;
    // A cap kind; 10 and more carry flags in their tens: 1 no cap at the last
    // point, 2 none at the first, 3 none at either.
    int8_t cap = kCapButt;
    // The fade bands are widened by feathering.
    bool feather = false;
    double feathering = 0.0;
    bool noFeatherAtCap = false;
    bool noFeatherAtCore = false;
};

// What the entry points pass down; a neighbouring run joins at a midpoint.
struct PolylineInputOptions {
    bool constantColor = false; // only colors[0] is read
    bool constantWidth = false; // only widths[0] is read
    bool noCapFirst = false;
    bool noCapLast = false;
    // The run starts (ends) at the midpoint of its first (last) two points.
    bool joinFirst = false;
    bool joinLast = false;
    // Entry i ≥ 1: the length from point i - 1 to point i; entry 0 is 0.
    const double* segmentLengths = nullptr;
};

// Widths at and above this are joint-solved; thinner lines are plain segments.
inline constexpr double kCriticalWidth = 1.6;

// The arrays hold count entries (one when constant); options may be null
// for the defaults.
void Polyline(const ShapePoint* points, const ShapeColor* colors, const double* widths, int64_t count,
              const PolylineOptions* options, const PolylineInputOptions* input);
void TessellateShape(const ShapePoint* points, const ShapeColor* colors, const double* widths, int64_t count,
                     const PolylineOptions* options);
void PolylineOneStyle(const ShapePoint* points, int64_t count, const PolylineOptions* options,
                      const ShapeColor& color, double width);
void PolylineOneWidth(const ShapePoint* points, const ShapeColor* colors, int64_t count,
                      const PolylineOptions* options, double width);
void PolylineOneColor(const ShapePoint* points, const double* widths, int64_t count,
                      const PolylineOptions* options, const ShapeColor& color);

// One segment; points, colours and widths hold two entries each.
void Segment(const ShapePoint* points, const ShapeColor* colors, const double* widths,
             const PolylineOptions* options, const PolylineInputOptions* input);
void SegmentTwoStyles(const ShapePoint& p1, const ShapePoint& p2, const ShapeColor& c1, const ShapeColor& c2,
                      double w1, double w2, const PolylineOptions* options);
void SegmentOneStyle(const ShapePoint& p1, const ShapePoint& p2, const ShapeColor& color, double width,
                     const PolylineOptions* options);
void SegmentOneWidth(const ShapePoint& p1, const ShapePoint& p2, const ShapeColor& c1, const ShapeColor& c2,
                     double width, const PolylineOptions* options);
void SegmentOneColor(const ShapePoint& p1, const ShapePoint& p2, const ShapeColor& color, double w1, double w2,
                     const PolylineOptions* options);
