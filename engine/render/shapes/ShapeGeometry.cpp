/*
 * Intersects lines, compares sides of a line and measures distances with plain cross products on
 * double-precision points, keeping no state.
 */
#include "render/shapes/ShapeGeometry.h"

int IntersectLines(const ShapePoint& a1, const ShapePoint& a2, const ShapePoint& b1, const ShapePoint& b2,
                   ShapePoint& point, double* ua, double* ub) {
    const double denom = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
    const double numA = (b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x);
    const double numB = (a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x);
    // This branch returns without writing ua or ub, so a caller must check the code before reading
    // them.
    if (IsNegligible(denom)) {
        if (IsNegligible(numA) && IsNegligible(numB)) {
            point = (a1 + a2) * 0.5;
            return kLinesCoincident;
        }
        point = ShapePoint{};
        return kLinesParallel;
    }
    // For a from (0, 0) to (10, 0) and b from (5, -5) to (5, 5), denom is 100 and both numerators
    // are 50, so u and v are 0.5 and the point is (5, 0).
    const double u = numA / denom, v = numB / denom;
    if (ua != nullptr) *ua = u;
    if (ub != nullptr) *ub = v;
    point = a1 + (a2 - a1) * u;
    const bool insideA = u >= 0.0 && u <= 1.0, insideB = v >= 0.0 && v <= 1.0;
    if (insideA && insideB) return kLinesCross;
    if (insideB) return kLinesOutsideA;
    if (insideA) return kLinesOutsideB;
    return kLinesOutsideBoth;
}

namespace {

double Orient(const ShapePoint& x, const ShapePoint& a, const ShapePoint& b) {
    return (a.x - x.x) * (b.y - x.y) - (b.x - x.x) * (a.y - x.y);
}

} // namespace

void SameSideOfLine(ShapePoint& v, const ShapePoint& reference, const ShapePoint& a, const ShapePoint& b) {
    // A point exactly on the line counts with the non-negative side.
    const bool sideV = Orient(a + v, a, b) >= 0.0;
    const bool sideReference = Orient(a + reference, a, b) >= 0.0;
    if (sideV != sideReference) v = -v;
}

double DistanceSquared(const ShapePoint& p, const ShapePoint& q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    return dx * dx + dy * dy;
}

double LerpAt(double a, double b, double c, double d) {
    // With a 2, b 10, c 10 and d 40 this is (60 + 100) / 40 = 4. The length d must not be zero.
    return (a * (d - c) + b * c) / d;
}
