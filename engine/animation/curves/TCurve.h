// The curves of a scene (table Curves), evaluated for scripts: the point,
// tangent and direction at a position p along the curve, p = 0 at its start
// and 1 at its end, measured along its length. A curve object becomes a
// Catmull-Rom spline once, with a table that re-parameterises the spline by
// arc length in steps of about 10 units; the curve then keeps that shape for
// the rest of the run, even if its points change.
//
// Types: 0 an open spline that runs from the second to the next-to-last
// point, 1 a closed spline through all points, 2 anchors with tangent
// points (P1, P2, P5, P8, ... are the anchors; P0 and P3k+1 give an anchor's
// outgoing direction, P3k+3 its incoming one), any other type built like 2
// but evaluated as one open spline. A curve with fewer points than one
// segment needs stands still at its first point.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class TTesObjRef;

struct CurvePoint {
    float x = 0;
    float y = 0;
};

struct CurveSpline {
    std::vector<CurvePoint> points;
    bool closed = false;
    int32_t segmentCount = 0;
    // Type 2: one four-point spline per pair of neighbouring anchors.
    std::vector<CurveSpline> subCurves;
};

class TCurve {
public:
    // From CurveType and CurvePoints.
    explicit TCurve(const TTesObjRef& curve);
    TCurve(int32_t type, const std::vector<wxPoint>& points);

    // Each coordinate cut toward zero.
    wxPoint PositionAt(float p) const;
    // By the local segment parameter.
    CurvePoint DerivativeAt(float p) const;
    // FastAtan2 of the derivative (so one turn off atan2 where |dy| > |dx|).
    float DirectionAt(float p) const;

    float tableSpan = 0; // 10 × the table's entries
    // Spline parameters about 10 units apart along the curve, 0 to 1.
    std::vector<float> arcTable;
    CurveSpline spline;
    bool composite = false;

private:
    struct Local {
        const CurveSpline* spline = nullptr;
        int32_t segment = 0;
        float t = 0;
    };

    void Build(int32_t type, const std::vector<wxPoint>& points);
    void BuildArcTable();
    bool Usable() const;
    float SplineParameter(float p) const;
    Local Locate(float u) const;
    CurvePoint Position(float u) const;
    CurvePoint Derivative(float u) const;
};

// The curve of the object's id, built at its first query and kept for the
// run. Callers check that the object is a curve.
const TCurve& GetCurve(const TTesObjRef& curve);
