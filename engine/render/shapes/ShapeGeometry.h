#pragma once

// The small geometry the tessellator and the clipping share: line
// intersection with a result code, the side of a line, distances.

#include "render/shapes/ShapeTypes.h"

inline constexpr double kShapePi = 3.14159265358979323846;

// Values strictly between -kNegligible and kNegligible count as zero.
inline constexpr double kNegligible = 1e-11;

inline bool IsNegligible(double value) {
    return value > -kNegligible && value < kNegligible;
}

// What IntersectLines found.
enum IntersectCode : int {
    kLinesParallel = 0,   // point (0, 0)
    kLinesCross = 1,      // within both segments
    kLinesCoincident = 2, // point: the middle of a1 and a2
    kLinesOutsideA = 3,   // only ua outside 0..1
    kLinesOutsideB = 4,   // only ub outside 0..1
    kLinesOutsideBoth = 5,
};

// The lines through a1-a2 and b1-b2; ua and ub (when asked for and the lines
// cross) are the intersection's parameters along a1→a2 and b1→b2.
int IntersectLines(const ShapePoint& a1, const ShapePoint& a2, const ShapePoint& b1, const ShapePoint& b2,
                   ShapePoint& point, double* ua = nullptr, double* ub = nullptr);

// Negates v when a + v and a + reference lie on different sides of the line
// through a and b.
void SameSideOfLine(ShapePoint& v, const ShapePoint& reference, const ShapePoint& a, const ShapePoint& b);

double DistanceSquared(const ShapePoint& p, const ShapePoint& q);

// The value at position c of a span of length d that runs from a to b.
double LerpAt(double a, double b, double c, double d);
