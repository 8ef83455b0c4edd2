#pragma once

// The two value types of the vector shapes: a point in double precision
// (pixels of the current render target, y growing downwards) and a colour of
// four floats meant to lie in 0..1, not premultiplied.

#include <cmath>

struct ShapePoint {
    double x = 0.0;
    double y = 0.0;

    ShapePoint operator+(const ShapePoint& o) const { return {x + o.x, y + o.y}; }
    ShapePoint operator-(const ShapePoint& o) const { return {x - o.x, y - o.y}; }
    ShapePoint operator-() const { return {-x, -y}; }
    ShapePoint operator*(double s) const { return {x * s, y * s}; }
    bool operator==(const ShapePoint&) const = default;
    double Dot(const ShapePoint& o) const { return x * o.x + y * o.y; }
    // z of the cross product: positive when o lies clockwise on screen.
    double Cross(const ShapePoint& o) const { return x * o.y - y * o.x; }
    double Length() const { return std::sqrt(x * x + y * y); }
    bool IsZero() const { return x == 0.0 && y == 0.0; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

struct ShapeColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const ShapeColor&) const = default;
    ShapeColor WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};
