// Cutting triangle meshes by straight knives: one knife through a whole mesh
// in place, one triangle into the pieces on either side, and a mesh by up to
// ten knives into the parts inside any of them.

#include "render/shapes/ShapeColors.h"
#include "render/shapes/ShapeGeometry.h"
#include "render/shapes/ShapeMesh.h"

#include <algorithm>
#include <vector>

namespace {

// On which side of the knife through k1 and k2 a point lies.
bool SideOf(const ShapePoint& x, const ShapePoint& k1, const ShapePoint& k2) {
    return (x.y - k1.y) * (k2.x - k1.x) - (x.x - k1.x) * (k2.y - k1.y) > 0.0;
}

struct Cut {
    ShapePoint point;
    ShapeColor color;
};

// Where the knife meets the line from m to l, on the knife; its colour runs
// along the edge from m to l, or along the knife when it has colours and the
// cut lies within it.
Cut CutEdge(const ShapePoint& k1, const ShapePoint& k2, const ShapePoint& m, const ShapePoint& l,
            const ShapeColor& cm, const ShapeColor& cl, const ShapeColor* kc1, const ShapeColor* kc2) {
    Cut cut;
    double alongKnife = -1.0, alongEdge = 0.0;
    IntersectLines(k1, k2, m, l, cut.point, &alongKnife, &alongEdge);
    if (kc1 != nullptr && kc2 != nullptr && alongKnife >= 0.0 && alongKnife <= 1.0)
        cut.color = ColorBetween(*kc1, *kc2, float(alongKnife));
    else
        cut.color = ColorBetween(cm, cl, float(alongEdge));
    return cut;
}

// The triangle's points in the order (lone, the other two) and how many of
// them lie on the side of out.
struct Labelled {
    int order[3] = {0, 1, 2};
    int onOutSide = 0;
};

Labelled Label(const ShapePoint points[3], const ShapePoint& k1, const ShapePoint& k2, const ShapePoint& out) {
    const bool outSide = SideOf(out, k1, k2);
    bool side[3];
    Labelled labelled;
    for (int i = 0; i < 3; ++i) {
        side[i] = SideOf(points[i], k1, k2);
        if (side[i] == outSide) ++labelled.onOutSide;
    }
    if (side[1] != side[0] && side[1] != side[2])
        labelled = {{1, 0, 2}, labelled.onOutSide};
    else if (side[2] != side[0] && side[2] != side[1])
        labelled = {{2, 0, 1}, labelled.onOutSide};
    return labelled;
}

void SetPiece(ClipPiece& piece, std::initializer_list<Cut> corners) {
    piece.count = 0;
    for (const Cut& corner : corners) {
        piece.points[piece.count] = corner.point;
        piece.colors[piece.count] = corner.color;
        ++piece.count;
    }
}

void PushPiece(ShapeMesh& target, const ClipPiece& piece) {
    if (piece.count >= 3) {
        for (int i = 0; i < 3; ++i)
            target.Push(piece.points[i], piece.colors[i]);
    }
    if (piece.count == 4) {
        for (int i = 1; i < 4; ++i)
            target.Push(piece.points[i], piece.colors[i]);
    }
}

} // namespace

void ShapeMesh::ClipByLine(const ShapePoint& k1, const ShapePoint& k2, const ShapePoint& out) {
    if (m_mode != kTriangles) return;
    // Triangles appended by a cut are visited too: they lie on the kept side.
    for (int64_t first = 0; first + 2 < Count(); first += 3) {
        ShapePoint points[3];
        ShapeColor colors[3];
        for (int i = 0; i < 3; ++i) {
            points[i] = GetVertex(first + i);
            colors[i] = GetColor(first + i);
        }
        const Labelled labelled = Label(points, k1, k2, out);
        if (labelled.onOutSide == 0) continue;
        if (labelled.onOutSide == 3) {
            CopyVertex(first + 1, first);
            CopyVertex(first + 2, first);
            continue;
        }
        const int l = labelled.order[0], m = labelled.order[1], n = labelled.order[2];
        const Cut i1 = CutEdge(k1, k2, points[m], points[l], colors[m], colors[l], nullptr, nullptr);
        const Cut i2 = CutEdge(k1, k2, points[n], points[l], colors[n], colors[l], nullptr, nullptr);
        if (labelled.onOutSide == 2) {
            SetVertex(first, points[l], colors[l]);
            SetVertex(first + 1, i1.point, i1.color);
            SetVertex(first + 2, i2.point, i2.color);
            continue;
        }
        SetVertex(first, points[m], colors[m]);
        SetVertex(first + 1, points[n], colors[n]);
        SetVertex(first + 2, i1.point, i1.color);
        PushTriangle(points[n], i1.point, i2.point, colors[n], i1.color, i2.color);
    }
}

int ClipTriangle(const ClipPiece& triangle, ClipPieces& pieces, const ShapePoint& k1, const ShapePoint& k2,
                 const ShapePoint& out, const ShapeColor* kc1, const ShapeColor* kc2) {
    const Labelled labelled = Label(triangle.points, k1, k2, out);
    const Cut a{triangle.points[0], triangle.colors[0]}, b{triangle.points[1], triangle.colors[1]},
        c{triangle.points[2], triangle.colors[2]};
    if (labelled.onOutSide == 0 || labelled.onOutSide == 3) {
        ClipPiece& whole = labelled.onOutSide == 0 ? pieces.inner : pieces.outer;
        ClipPiece& none = labelled.onOutSide == 0 ? pieces.outer : pieces.inner;
        SetPiece(whole, {a, b, c});
        none.count = 0;
        return labelled.onOutSide;
    }
    const Cut corners[3] = {a, b, c};
    const Cut& l = corners[labelled.order[0]];
    const Cut& m = corners[labelled.order[1]];
    const Cut& n = corners[labelled.order[2]];
    const Cut i1 = CutEdge(k1, k2, m.point, l.point, m.color, l.color, kc1, kc2);
    const Cut i2 = CutEdge(k1, k2, n.point, l.point, n.color, l.color, kc1, kc2);
    ClipPiece& lone = labelled.onOutSide == 2 ? pieces.inner : pieces.outer;
    ClipPiece& rest = labelled.onOutSide == 2 ? pieces.outer : pieces.inner;
    SetPiece(lone, {l, i1, i2});
    SetPiece(rest, {m, n, i1, i2});
    return labelled.onOutSide;
}

void ShapeMesh::ClipByLines(const ShapeMesh& source, ShapeMesh& target, const ShapePoint* k1,
                            const ShapePoint* k2, const ShapePoint* out, const ShapeColor* kc1,
                            const ShapeColor* kc2, int32_t count) {
    constexpr int32_t kMaxKnives = 10;
    const int32_t knives = std::clamp(count, 0, kMaxKnives);
    if (source.m_mode != kTriangles) return;
    const bool knifeColors = kc1 != nullptr && kc2 != nullptr;
    for (int64_t first = 0; first + 2 < source.Count(); first += 3) {
        // A knife across several pieces splits each of them, so the list
        // may grow by more than one piece a knife.
        std::vector<ClipPiece> work(1);
        for (int i = 0; i < 3; ++i) {
            work[0].points[i] = source.GetVertex(first + i);
            work[0].colors[i] = source.GetColor(first + i);
        }
        work[0].count = 3;
        for (int32_t knife = 0; knife < knives; ++knife) {
            const size_t before = work.size();
            for (size_t p = 0; p < before; ++p) {
                if (work[p].count == 0) continue;
                ClipPieces cut;
                ClipTriangle(work[p], cut, k1[knife], k2[knife], out[knife],
                             knifeColors ? &kc1[knife] : nullptr, knifeColors ? &kc2[knife] : nullptr);
                PushPiece(target, cut.inner);
                work[p] = cut.outer;
                if (cut.outer.count != 4) continue;
                work[p].count = 3;
                ClipPiece second;
                for (int i = 0; i < 3; ++i) {
                    second.points[i] = cut.outer.points[i + 1];
                    second.colors[i] = cut.outer.colors[i + 1];
                }
                second.count = 3;
                work.push_back(second);
            }
        }
    }
}
