#pragma once

// A growable list of coloured 2D vertices, drawn as independent triangles or
// as one triangle strip through the renderer's vertex-colour shader: what the
// polyline tessellator fills and the renderer's polygon outline draws. Each
// vertex is 12 bytes as the GPU reads them: x and y as floats (narrowed from
// the double-precision points), then red, green, blue and alpha bytes.
// Colours are not premultiplied: a mesh draws with source-alpha blending.
// Built and drawn on the main thread.

#include "render/shapes/ShapeTypes.h"

#include <cstdint>
#include <vector>

struct ShapeVertex {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t color = 0; // PackShapeColor
};

// The slot of x (which 0, or any value but 1 and 2), y (1) or the packed
// colour (2) of a vertex.
void* VertexComponentAddress(ShapeVertex& vertex, int which);

class ShapeMesh {
public:
    enum Mode : uint32_t {
        kTriangles = 4, // every three vertices form a triangle
        kStrip = 5,     // every vertex after the second closes a triangle with the two before
    };
    // One draw uploads at most this many vertices; a larger mesh is refused
    // with a log line.
    static constexpr int64_t kMaxDrawVertices = int64_t(1) << 22;

    explicit ShapeMesh(Mode mode = kTriangles) : m_mode(mode) {}

    // Nothing for an empty mesh, else Render.
    void Draw() const;
    // One draw through the renderer's ring of vertex buffers (a strip through
    // its shared strip index list), with the matrix the renderer last set.
    void Render() const;
    // Outlines every triangle in thin red lines, drawn at once.
    void DrawTriangulation() const;

    // Keeps the mode and a pending jump.
    void Clear() { m_vertices.clear(); }
    int64_t Count() const { return int64_t(m_vertices.size()); }
    Mode GetMode() const { return m_mode; }
    void SetMode(Mode mode) { m_mode = mode; }
    void Swap(ShapeMesh& other);
    const ShapeVertex* Data() const { return m_vertices.data(); }

    // Each push appends one vertex and then performs a pending jump's second
    // repeat.
    void Push(const ShapePoint& point, const ShapeColor& color);
    // Alpha 0 when fade is set.
    void PushFaded(const ShapePoint& point, const ShapeColor& color, bool fade);
    void PushTransparent(const ShapePoint& point, const ShapeColor& color) { PushFaded(point, color, true); }
    void RepeatLast();
    void PushTriangle(const ShapePoint& p1, const ShapePoint& p2, const ShapePoint& p3, const ShapeColor& c1,
                      const ShapeColor& c2, const ShapeColor& c3, bool fade1 = false, bool fade2 = false,
                      bool fade3 = false);
    // (p1, p2, p3) and (p2, p3, p4).
    void PushQuad(const ShapePoint& p1, const ShapePoint& p2, const ShapePoint& p3, const ShapePoint& p4,
                  const ShapeColor& c1, const ShapeColor& c2, const ShapeColor& c3, const ShapeColor& c4);
    void PushQuadFaded(const ShapePoint& p1, const ShapePoint& p2, const ShapePoint& p3, const ShapePoint& p4,
                       const ShapeColor& c1, const ShapeColor& c2, const ShapeColor& c3, const ShapeColor& c4,
                       bool fade1, bool fade2, bool fade3, bool fade4);
    // Strips only: ends the current strip, so that the next pushed vertex
    // starts another (the last vertex and the next one are doubled, joining
    // the two by zero-area triangles).
    void Jump();

    // Indices from 0; the caller keeps them below Count.
    ShapePoint GetVertex(int64_t i) const;
    // i + Count, kept within the mesh (so -1 is the last vertex); the mesh
    // must not be empty.
    ShapePoint GetVertexFromEnd(int64_t i) const;
    ShapeColor GetColor(int64_t i) const;
    void SetVertex(int64_t i, const ShapePoint& point, const ShapeColor& color);
    void CopyVertex(int64_t i, int64_t j);

    // Same mode: all vertices. A strip into a triangle list: each of its
    // triangles as three vertices (none for fewer than 3). Anything else
    // appends nothing.
    void Append(const ShapeMesh& source);

    // Triangle lists only: cuts away what lies on the side of out of the
    // infinite line through k1 and k2. A triangle cut in two appends its
    // second half.
    void ClipByLine(const ShapePoint& k1, const ShapePoint& k2, const ShapePoint& out);
    // The parts of source's triangles on the inner side of at least one of
    // the first count knives (at most 10) go into target. With knife colours
    // (both arrays), a cut within the knife takes its colour along the knife.
    static void ClipByLines(const ShapeMesh& source, ShapeMesh& target, const ShapePoint* k1, const ShapePoint* k2,
                            const ShapePoint* out, const ShapeColor* kc1, const ShapeColor* kc2, int32_t count);

private:
    std::vector<ShapeVertex> m_vertices;
    Mode m_mode;
    bool m_jumpPending = false;
    // The colour packed last and its packing.
    ShapeColor m_lastColor;
    uint32_t m_lastPacked = 0;

    uint32_t Pack(const ShapeColor& color);
    void Add(const ShapePoint& point, uint32_t color);
};

// The two pieces of one triangle cut by a knife: each up to four points
// (a 4-point piece E, F, G, H stands for (E, F, G) and (F, G, H)).
struct ClipPiece {
    ShapePoint points[4];
    ShapeColor colors[4];
    int32_t count = 0;
};
struct ClipPieces {
    ClipPiece inner; // away from out
    ClipPiece outer; // on the side of out
};

// Cuts the 3-point triangle; returns how many of its points lie on the side
// of out. kc1 and kc2 may be null.
int ClipTriangle(const ClipPiece& triangle, ClipPieces& pieces, const ShapePoint& k1, const ShapePoint& k2,
                 const ShapePoint& out, const ShapeColor* kc1, const ShapeColor* kc2);
