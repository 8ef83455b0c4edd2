#pragma once

// Curves: chains of cubic Bézier segments flattened into short straight
// pieces, coloured and sized along their length by a gradient, and drawn by
// the polyline tessellator, which takes the piece lengths for its split into
// exact and approximate runs.

#include "render/shapes/Polyline.h"
#include "render/shapes/ShapeTypes.h"

#include <cstdint>
#include <vector>

// A flattened curve: each point with a colour, a width and its distance
// from the point before (0 for the first).
struct CurvePath {
    std::vector<ShapePoint> points;
    std::vector<ShapeColor> colors;
    std::vector<double> widths;
    std::vector<double> segmentLengths{0.0};
    int32_t count = 0;
    double totalLength = 0.0;

    // Nothing when the point equals the last one exactly; a new point takes
    // the last colour and width (opaque black and 1 for the first).
    void AddPoint(double x, double y);
};

enum GradientStopKind : uint8_t {
    kStopNone = 0,
    kStopColor = 1,      // colour with alpha
    kStopColorOnly = 2,  // colour without alpha
    kStopAlpha = 3,      // alpha only
    kStopWidth = 4,
};

struct GradientStop {
    double t = 0.0;
    uint8_t kind = kStopNone;
    ShapeColor color; // kinds 1 to 3
    double width = 0.0; // kind 4
};

struct Gradient {
    const GradientStop* stops = nullptr;
    int32_t count = 0;
    // 0: stop positions are fractions of the path's length; 1: pixels along it.
    uint8_t unit = 0;
};

struct PolybezierOptions {
    const PolylineOptions* polyline = nullptr; // null: the defaults
};

struct PolybezierInputOptions {
    // Build the path (with the gradient) and draw nothing.
    bool evaluateOnly = false;
    // Copied as the start of the new path; may be null.
    const CurvePath* path = nullptr;
};

// Control points P0, C1, C2, P1, C1', C2', P2, ...: floor((count - 1) / 3)
// cubic segments, consecutive ones sharing an end point. Gradient and
// options may be null. Returns the flattened path; control points that are
// not finite numbers give an empty one and draw nothing.
CurvePath Polybezier(const ShapePoint* controlPoints, const Gradient* gradient, int32_t count,
                     const PolybezierOptions* options, const PolybezierInputOptions* input);
CurvePath PolybezierDefault(const ShapePoint* controlPoints, const Gradient* gradient, int32_t count,
                            const PolybezierOptions* options);
// Every point in one colour and width.
CurvePath PolybezierOneStyle(const ShapePoint* controlPoints, int32_t count, const PolybezierOptions* options,
                             const ShapeColor& color, double width);

using CurveAddPoint = void (*)(void* user, double x, double y);

// The interior points of one cubic (its end points are not emitted), by
// midpoint subdivision until flat within the squared distance tolerance and
// turning less than the angle tolerance; at most 32 levels deep.
void FlattenCubic(int depth, CurveAddPoint add, void* user, double x1, double y1, double x2, double y2, double x3,
                  double y3, double x4, double y4, double angleTolerance, double cuspLimit,
                  double distanceTolerance2);
// The first point, the interior points at a tolerance of half a pixel at the
// given scale, and the last point.
void FlattenCubicScaled(CurveAddPoint add, void* user, double x1, double y1, double x2, double y2, double x3,
                        double y3, double x4, double y4, double scale, double angleTolerance,
                        double cuspLimit);

// Fills the points' colours and widths from the stops by their position
// along the path. A gradient of fewer than two stops changes nothing, nor
// does it change a quantity (colour, alpha, width) that no stop gives.
void ApplyGradient(const Gradient* gradient, ShapeColor* colors, double* widths, const double* segmentLengths,
                   int32_t count, double totalLength);
