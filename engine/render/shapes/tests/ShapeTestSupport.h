#pragma once

// What the vector shapes' tests share: polylines collected into a mesh
// instead of drawn, and measures of a mesh's triangles.

#include "render/shapes/Polyline.h"
#include "render/shapes/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace shapetest {

inline const ShapeColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Options that append everything to mesh, with a joint and a cap.
struct Collector {
    ShapeMesh mesh;
    TessellationOptions tessellation;
    PolylineOptions options;

    Collector(int8_t joint = kJointMiter, int8_t cap = kCapButt) {
        tessellation.tessellateOnly = true;
        tessellation.mesh = &mesh;
        options.tessellation = &tessellation;
        options.joint = joint;
        options.cap = cap;
    }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // One colour, one width.
    ShapeMesh& Line(const std::vector<ShapePoint>& points, double width, const ShapeColor& color = kWhite) {
        PolylineOneStyle(points.data(), int64_t(points.size()), &options, color, width);
        return mesh;
    }
};

inline double TriangleArea(const ShapePoint& a, const ShapePoint& b, const ShapePoint& c) {
    return std::fabs((b - a).Cross(c - a)) / 2.0;
}

// The summed area of a triangle mesh's triangles.
inline double MeshArea(const ShapeMesh& mesh) {
    double area = 0.0;
    for (int64_t k = 0; k + 2 < mesh.Count(); k += 3)
        area += TriangleArea(mesh.GetVertex(k), mesh.GetVertex(k + 1), mesh.GetVertex(k + 2));
    return area;
}

struct Bounds {
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
};

inline Bounds MeshBounds(const ShapeMesh& mesh) {
    Bounds b;
    for (int64_t i = 0; i < mesh.Count(); ++i) {
        const ShapePoint p = mesh.GetVertex(i);
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

inline bool HasVertexNear(const ShapeMesh& mesh, const ShapePoint& p, double tolerance = 1e-4) {
    for (int64_t i = 0; i < mesh.Count(); ++i)
        if ((mesh.GetVertex(i) - p).Length() <= tolerance) return true;
    return false;
}

// The same positions and colours, vertex by vertex.
inline bool SameVertices(const ShapeMesh& a, const ShapeMesh& b) {
    if (a.Count() != b.Count()) return false;
    for (int64_t i = 0; i < a.Count(); ++i)
        if (a.GetVertex(i) != b.GetVertex(i) || a.GetColor(i) != b.GetColor(i)) return false;
    return true;
}

} // namespace shapetest
