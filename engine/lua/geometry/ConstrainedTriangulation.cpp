// Incremental construction: a large enclosing triangle, every point inserted
// and made Delaunay by edge flips (Lawson), then every ring edge forced in by
// flipping away the edges it crosses (Sloan) and the flips repaired around it.
// The triangles inside are found by walking out from the enclosing triangle's
// corners and counting the ring edges crossed. Triangles keep their corners
// counter-clockwise (positive Orient); a map from each directed edge to its
// triangle gives the neighbours.
#include "lua/geometry/ConstrainedTriangulation.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "lua/geometry/ExactPredicates.h"

namespace {

struct TPoint64 {
    int64_t x, y;
};

uint64_t EdgeKey(int a, int b) {
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

uint64_t UndirectedKey(int a, int b) {
    return a < b ? EdgeKey(a, b) : EdgeKey(b, a);
}

bool InRange(const wxPoint& p) {
    return p.x >= -kTriangulationCoordinateLimit && p.x <= kTriangulationCoordinateLimit &&
           p.y >= -kTriangulationCoordinateLimit && p.y <= kTriangulationCoordinateLimit;
}

class TTriangulator {
public:
    // The enclosing triangle holds the box (minX, minY) .. (maxX, maxY) well inside.
    TTriangulator(int64_t minX, int64_t minY, int64_t maxX, int64_t maxY);

    int AddVertex(const wxPoint& p);
    // False when the edge would cross an edge already forced in.
    bool AddConstraint(int a, int b);
    void CollectInside(std::vector<TTriangleCorners>& out) const;

private:
    struct TTriangle {
        int v[3];
    };
    static constexpr int kEnclosingCorners = 3;

    int64_t OrientOf(int a, int b, int c) const {
        const TPoint64 &p = m_points[a], &q = m_points[b], &r = m_points[c];
        return SignOf(Orient(p.x, p.y, q.x, q.y, r.x, r.y));
    }
    bool MustFlip(int u, int v, int x, int y) const {
        const TPoint64 &a = m_points[u], &b = m_points[v], &c = m_points[x], &d = m_points[y];
        return InCircle(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y) > 0;
    }
    int TriangleOf(int a, int b) const {
        auto it = m_edges.find(EdgeKey(a, b));
        return it == m_edges.end() ? -1 : it->second;
    }
    // The corner of triangle t after a and b, for the directed edge a -> b of t.
    int Apex(int t, int a) const {
        const TTriangle& tri = m_triangles[t];
        for (int i = 0; i < 3; ++i)
            if (tri.v[i] == a) return tri.v[(i + 2) % 3];
        return -1;
    }
    bool IsFixed(int a, int b) const { return m_fixed.count(UndirectedKey(a, b)) != 0; }

    void SetTriangle(int t, int a, int b, int c);
    int NewTriangle(int a, int b, int c);
    void Flip(int u, int v);
    int Locate(const TPoint64& p) const;
    void Legalize(std::vector<std::pair<int, int>>& pending);
    bool Trace(int a, int b, std::vector<std::pair<int, int>>& crossed, int& reached) const;
    bool FlipOut(int a, int e, const std::vector<std::pair<int, int>>& crossed);

    std::vector<TPoint64> m_points;
    std::vector<TTriangle> m_triangles;
    std::vector<int> m_vertexTriangle;
    std::unordered_map<uint64_t, int> m_edges;
    std::unordered_set<uint64_t> m_fixed;
    std::unordered_map<uint64_t, int> m_vertexIds;
    mutable int m_lastTriangle = 0;
};

TTriangulator::TTriangulator(int64_t minX, int64_t minY, int64_t maxX, int64_t maxY) {
    const int64_t cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const int64_t m = std::max(maxX - minX, maxY - minY) + 1;
    m_points = {{cx - 4 * m, cy - 2 * m}, {cx + 4 * m, cy - 2 * m}, {cx, cy + 4 * m}};
    m_vertexTriangle.assign(kEnclosingCorners, 0);
    NewTriangle(0, 1, 2);
}

void TTriangulator::SetTriangle(int t, int a, int b, int c) {
    TTriangle& tri = m_triangles[t];
    for (int i = 0; i < 3; ++i) {
        auto it = m_edges.find(EdgeKey(tri.v[i], tri.v[(i + 1) % 3]));
        if (it != m_edges.end() && it->second == t) m_edges.erase(it);
    }
    tri = {{a, b, c}};
    for (int i = 0; i < 3; ++i) {
        m_edges[EdgeKey(tri.v[i], tri.v[(i + 1) % 3])] = t;
        m_vertexTriangle[tri.v[i]] = t;
    }
}

int TTriangulator::NewTriangle(int a, int b, int c) {
    m_triangles.push_back({{a, a, a}});
    const int t = static_cast<int>(m_triangles.size()) - 1;
    SetTriangle(t, a, b, c);
    return t;
}

// Triangles (u, v, x) and (v, u, y) become (x, u, y) and (y, v, x).
void TTriangulator::Flip(int u, int v) {
    const int t1 = TriangleOf(u, v), t2 = TriangleOf(v, u);
    const int x = Apex(t1, u), y = Apex(t2, v);
    SetTriangle(t1, x, u, y);
    SetTriangle(t2, y, v, x);
}

// Walks towards p from the last triangle found; in a Delaunay triangulation
// the walk cannot circle, but a scan of all triangles backs it up.
int TTriangulator::Locate(const TPoint64& p) const {
    auto outsideEdge = [&](int t) {
        const TTriangle& tri = m_triangles[t];
        for (int i = 0; i < 3; ++i) {
            const TPoint64 &a = m_points[tri.v[i]], &b = m_points[tri.v[(i + 1) % 3]];
            if (Orient(a.x, a.y, b.x, b.y, p.x, p.y) < 0) return i;
        }
        return -1;
    };
    int t = m_lastTriangle < static_cast<int>(m_triangles.size()) ? m_lastTriangle : 0;
    for (size_t steps = 0; steps < 4 * m_triangles.size() + 8; ++steps) {
        const int edge = outsideEdge(t);
        if (edge < 0) return m_lastTriangle = t;
        const TTriangle& tri = m_triangles[t];
        const int next = TriangleOf(tri.v[(edge + 1) % 3], tri.v[edge]);
        if (next < 0) break;
        t = next;
    }
    for (size_t i = 0; i < m_triangles.size(); ++i)
        if (outsideEdge(static_cast<int>(i)) < 0) return m_lastTriangle = static_cast<int>(i);
    return -1;
}

void TTriangulator::Legalize(std::vector<std::pair<int, int>>& pending) {
    while (!pending.empty()) {
        const auto [u, v] = pending.back();
        pending.pop_back();
        const int t1 = TriangleOf(u, v), t2 = TriangleOf(v, u);
        if (t1 < 0 || t2 < 0 || IsFixed(u, v)) continue;
        const int x = Apex(t1, u), y = Apex(t2, v);
        if (!MustFlip(u, v, x, y)) continue;
        Flip(u, v);
        pending.insert(pending.end(), {{u, y}, {y, v}, {v, x}, {x, u}});
    }
}

int TTriangulator::AddVertex(const wxPoint& p) {
    const uint64_t key = EdgeKey(p.x, p.y);
    if (auto it = m_vertexIds.find(key); it != m_vertexIds.end()) return it->second;
    const TPoint64 point{p.x, p.y};
    const int t = Locate(point);
    if (t < 0) return -1;
    const int id = static_cast<int>(m_points.size());
    m_points.push_back(point);
    m_vertexTriangle.push_back(t);
    m_vertexIds.emplace(key, id);

    const TTriangle tri = m_triangles[t];
    int onEdge = -1;
    for (int i = 0; i < 3; ++i)
        if (OrientOf(tri.v[i], tri.v[(i + 1) % 3], id) == 0) onEdge = i;
    std::vector<std::pair<int, int>> pending;
    if (onEdge < 0) {
        const int a = tri.v[0], b = tri.v[1], c = tri.v[2];
        SetTriangle(t, a, b, id);
        NewTriangle(b, c, id);
        NewTriangle(c, a, id);
        pending = {{a, b}, {b, c}, {c, a}};
    } else {
        // On the edge a -> b: both triangles of that edge are split in two.
        const int a = tri.v[onEdge], b = tri.v[(onEdge + 1) % 3], c = tri.v[(onEdge + 2) % 3];
        const int t2 = TriangleOf(b, a);
        const int d = Apex(t2, b);
        SetTriangle(t, a, id, c);
        NewTriangle(id, b, c);
        SetTriangle(t2, b, id, d);
        NewTriangle(id, a, d);
        pending = {{c, a}, {b, c}, {d, b}, {a, d}};
    }
    Legalize(pending);
    return id;
}

// Collects the edges that the segment a -> b crosses, from a on, up to b or
// up to the first vertex lying on the segment (reached). False when one of
// them is already a forced edge.
bool TTriangulator::Trace(int a, int b, std::vector<std::pair<int, int>>& crossed, int& reached) const {
    const TPoint64 &pa = m_points[a], &pb = m_points[b];
    auto ahead = [&](int v) {
        const TPoint64& p = m_points[v];
        return (p.x - pa.x) * (pb.x - pa.x) + (p.y - pa.y) * (pb.y - pa.y) > 0;
    };
    int t = m_vertexTriangle[a];
    int right = -1, left = -1;
    for (size_t turn = 0; turn < m_triangles.size() && right < 0; ++turn) {
        const TTriangle& tri = m_triangles[t];
        int k = 0;
        while (tri.v[k] != a)
            ++k;
        const int p = tri.v[(k + 1) % 3], q = tri.v[(k + 2) % 3];
        const int64_t sideP = OrientOf(a, b, p), sideQ = OrientOf(a, b, q);
        if (p == b || (sideP == 0 && ahead(p))) return reached = p, true;
        if (q == b || (sideQ == 0 && ahead(q))) return reached = q, true;
        if (sideP < 0 && sideQ > 0)
            right = p, left = q;
        else
            t = TriangleOf(a, q);
        if (t < 0) return false;
    }
    if (right < 0) return false;
    for (size_t step = 0; step <= m_triangles.size(); ++step) {
        if (IsFixed(right, left)) return false;
        crossed.emplace_back(right, left);
        const int t2 = TriangleOf(left, right);
        if (t2 < 0) return false;
        const int r = Apex(t2, left);
        const int64_t side = OrientOf(a, b, r);
        if (r == b || side == 0) return reached = r, true;
        (side < 0 ? right : left) = r;
    }
    return false;
}

// Flips the crossed edges until none crosses a -> e (Sloan's order: an edge
// whose quadrilateral is not convex waits for its neighbours), then restores
// the Delaunay property around the new edges.
bool TTriangulator::FlipOut(int a, int e, const std::vector<std::pair<int, int>>& crossed) {
    auto crossesProperly = [&](int x, int y) {
        return OrientOf(a, e, x) * OrientOf(a, e, y) < 0 && OrientOf(x, y, a) * OrientOf(x, y, e) < 0;
    };
    std::deque<std::pair<int, int>> queue(crossed.begin(), crossed.end());
    std::vector<std::pair<int, int>> created;
    size_t budget = 64 * crossed.size() * crossed.size() + 1024;
    while (!queue.empty()) {
        if (budget-- == 0) return false;
        const auto [u, w] = queue.front();
        queue.pop_front();
        const int t1 = TriangleOf(u, w), t2 = TriangleOf(w, u);
        if (t1 < 0 || t2 < 0) return false;
        const int x = Apex(t1, u), y = Apex(t2, w);
        if (OrientOf(x, u, y) <= 0 || OrientOf(y, w, x) <= 0) {
            queue.emplace_back(u, w);
            continue;
        }
        Flip(u, w);
        if (crossesProperly(x, y))
            queue.emplace_back(x, y);
        else
            created.emplace_back(x, y);
    }
    m_fixed.insert(UndirectedKey(a, e));
    Legalize(created);
    return true;
}

bool TTriangulator::AddConstraint(int a, int b) {
    for (size_t piece = 0; a != b && piece < m_points.size(); ++piece) {
        std::vector<std::pair<int, int>> crossed;
        int reached = -1;
        if (!Trace(a, b, crossed, reached)) return false;
        if (crossed.empty())
            m_fixed.insert(UndirectedKey(a, reached));
        else if (!FlipOut(a, reached, crossed))
            return false;
        a = reached;
    }
    return a == b;
}

// Counts the forced edges crossed on the way in from the enclosing corners;
// the triangles behind an odd count are inside.
void TTriangulator::CollectInside(std::vector<TTriangleCorners>& out) const {
    std::vector<int> depth(m_triangles.size(), -1);
    std::deque<int> queue;
    for (size_t t = 0; t < m_triangles.size(); ++t) {
        const TTriangle& tri = m_triangles[t];
        if (*std::min_element(tri.v, tri.v + 3) >= kEnclosingCorners) continue;
        depth[t] = 0;
        queue.push_back(static_cast<int>(t));
    }
    while (!queue.empty()) {
        const int t = queue.front();
        queue.pop_front();
        const TTriangle& tri = m_triangles[t];
        for (int i = 0; i < 3; ++i) {
            const int a = tri.v[i], b = tri.v[(i + 1) % 3];
            const int next = TriangleOf(b, a);
            if (next < 0) continue;
            const bool fixed = IsFixed(a, b);
            const int d = depth[t] + (fixed ? 1 : 0);
            if (depth[next] >= 0 && depth[next] <= d) continue;
            depth[next] = d;
            if (fixed)
                queue.push_back(next);
            else
                queue.push_front(next);
        }
    }
    for (size_t t = 0; t < m_triangles.size(); ++t) {
        if (depth[t] < 0 || depth[t] % 2 == 0) continue;
        const TTriangle& tri = m_triangles[t];
        TTriangleCorners corners;
        for (int i = 0; i < 3; ++i)
            corners[i] = wxPoint(static_cast<int32_t>(m_points[tri.v[i]].x),
                                 static_cast<int32_t>(m_points[tri.v[i]].y));
        out.push_back(corners);
    }
}

} // namespace

eTriangulation TriangulateRings(const std::vector<const TPointList*>& rings, const TPointList& innerPoints,
                                std::vector<TTriangleCorners>& out) {
    out.clear();
    int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    auto extend = [&](const TPointList& points) {
        for (const wxPoint& p : points) {
            if (!InRange(p)) return false;
            minX = any ? std::min<int64_t>(minX, p.x) : p.x;
            minY = any ? std::min<int64_t>(minY, p.y) : p.y;
            maxX = any ? std::max<int64_t>(maxX, p.x) : p.x;
            maxY = any ? std::max<int64_t>(maxY, p.y) : p.y;
            any = true;
        }
        return true;
    };
    for (const TPointList* ring : rings)
        if (!extend(*ring)) return eTriangulation::OutOfRange;
    if (!extend(innerPoints)) return eTriangulation::OutOfRange;
    if (!any) return eTriangulation::Done;

    TTriangulator triangulator(minX, minY, maxX, maxY);
    std::vector<std::vector<int>> ringIds;
    for (const TPointList* ring : rings) {
        ringIds.emplace_back();
        for (const wxPoint& p : *ring)
            ringIds.back().push_back(triangulator.AddVertex(p));
    }
    for (const wxPoint& p : innerPoints)
        triangulator.AddVertex(p);
    for (const std::vector<int>& ids : ringIds)
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] < 0 || !triangulator.AddConstraint(ids[i], ids[(i + 1) % ids.size()]))
                return eTriangulation::CrossingEdges;
    triangulator.CollectInside(out);
    return eTriangulation::Done;
}
