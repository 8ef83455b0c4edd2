/*
 * Answers area, containment and nearest-point questions for one triangle held in doubles.
 * Containment rests on the barycentric weights, which are divided by the signed area, so both
 * orientations work. The nearest-point search uses only dot products and needs no area.
 */
#include "lua/geometry/WalkTriangle.h"

#include <cmath>

WalkTriangle::WalkTriangle(const wxPoint& a, const wxPoint& b, const wxPoint& c)
    : m_x{double(a.x), double(b.x), double(c.x)}, m_y{double(a.y), double(b.y), double(c.y)} {}

double WalkTriangle::Area() const {
    // A const call writes the cache here, so threads sharing a triangle must not make the first
    // call at the same time.
    if (!m_areaKnown) {
        const double twice =
            (m_x[2] - m_x[1]) * m_y[0] - m_y[1] * m_x[2] + (m_y[1] - m_y[2]) * m_x[0] + m_y[2] * m_x[1];
        m_area = std::trunc(twice) / 2;
        m_areaKnown = true;
    }
    return m_area;
}

bool WalkTriangle::Barycentric(double px, double py, double& s, double& t) const {
    const double twice = 2 * Area();
    // s and t stay unwritten in this case; callers must look at the result first.
    if (twice == 0) return false;
    const double x0 = m_x[0], y0 = m_y[0], x1 = m_x[1], y1 = m_y[1], x2 = m_x[2], y2 = m_y[2];
    s = ((y2 - y0) * px + (y0 * x2 - x0 * y2) + (x0 - x2) * py) / twice;
    t = ((y0 - y1) * px + (x0 * y1 - x1 * y0) + (x1 - x0) * py) / twice;
    return true;
}

bool WalkTriangle::ContainsWithin(double px, double py, double tolerance) const {
    double s, t;
    if (!Barycentric(px, py, s, t)) return false;
    // The tolerance is a share of the triangle's height, not pixels: 0.01 reaches one pixel past
    // an edge whose opposite corner is 100 away.
    return s >= -tolerance && t >= -tolerance && 1 - s - t >= -tolerance;
}

// The usual closest-point search over the Voronoi regions of the corners and
// edges; it holds for either orientation.
void WalkTriangle::ClosestPointOnTriangle(double px, double py, double& cx, double& cy) const {
    // Corner 2 is called q because cx and cy are the results.
    const double ax = m_x[0], ay = m_y[0], bx = m_x[1], by = m_y[1], qx = m_x[2], qy = m_y[2];
    const double abx = bx - ax, aby = by - ay, acx = qx - ax, acy = qy - ay;
    auto set = [&](double x, double y) {
        cx = x;
        cy = y;
    };
    const double d1 = abx * (px - ax) + aby * (py - ay), d2 = acx * (px - ax) + acy * (py - ay);
    if (d1 <= 0 && d2 <= 0) return set(ax, ay);
    const double d3 = abx * (px - bx) + aby * (py - by), d4 = acx * (px - bx) + acy * (py - by);
    if (d3 >= 0 && d4 <= d3) return set(bx, by);
    // vc, vb and va are the unscaled weights of corners 2, 1 and 0; one that is not positive puts
    // p on or beyond the opposite edge. For (0,0), (10,0), (0,10) and p (4,-3), vc is -3000 and v
    // is 40 / 100, giving (4,0).
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const double v = d1 / (d1 - d3);
        return set(ax + v * abx, ay + v * aby);
    }
    const double d5 = abx * (px - qx) + aby * (py - qy), d6 = acx * (px - qx) + acy * (py - qy);
    if (d6 >= 0 && d5 <= d6) return set(qx, qy);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const double w = d2 / (d2 - d6);
        return set(ax + w * acx, ay + w * acy);
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return set(bx + w * (qx - bx), by + w * (qy - by));
    }
    // Only points inside get here, and the scaled weights rebuild p itself.
    const double scale = 1 / (va + vb + vc);
    const double v = vb * scale, w = vc * scale;
    set(ax + abx * v + acx * w, ay + aby * v + acy * w);
}
