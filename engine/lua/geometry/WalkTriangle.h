// A triangle of a walkable area or of a way system's size interpolation. The
// corners are kept as doubles; the signed area is computed from them once, on
// first use, and kept with the triangle.
#pragma once

#include "platform/Geometry.h"

class WalkTriangle {
public:
    WalkTriangle() = default;
    WalkTriangle(const wxPoint& a, const wxPoint& b, const wxPoint& c);

    double X(int corner) const { return m_x[corner]; }
    double Y(int corner) const { return m_y[corner]; }
    // Half the integer part of twice the signed area.
    double Area() const;
    // The weights of corners 1 and 2 at (px, py); false for a triangle of no area.
    bool Barycentric(double px, double py, double& s, double& t) const;
    // All three weights are at least -tolerance.
    bool ContainsWithin(double px, double py, double tolerance) const;
    bool Contains(const wxPoint& p) const { return ContainsWithin(p.x, p.y, 0); }
    // The point of the triangle (edges included) nearest to (px, py).
    void ClosestPointOnTriangle(double px, double py, double& cx, double& cy) const;

private:
    double m_x[3] = {0, 0, 0};
    double m_y[3] = {0, 0, 0};
    mutable double m_area = 0;
    mutable bool m_areaKnown = false;
};

inline bool TriangleContainsPoint(const WalkTriangle& triangle, const wxPoint& p) {
    return triangle.Contains(p);
}
