/*
 * Collects coloured vertices in memory and hands them to the graphics backend in one upload and
 * one draw. Pushes pack their colour and end in Add, which also completes a pending jump;
 * triangles and quads break down into such pushes. Append, SetVertex and CopyVertex write to the
 * vertex list directly and leave a pending jump waiting. Render checks size, mode and the
 * availability of the renderer before it touches any graphics state, so a refused draw changes
 * nothing there.
 */
#include "render/shapes/ShapeMesh.h"

#include "platform/Log.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/renderer/RendererInternals.h"
#include "render/renderer/TRenderer.h"
#include "render/shapes/ShapeColors.h"

#include <algorithm>

void* VertexComponentAddress(ShapeVertex& vertex, int which) {
    if (which == 1) return &vertex.y;
    if (which == 2) return &vertex.color;
    return &vertex.x;
}

void ShapeMesh::Draw() const {
    if (Count() < 1) return;
    Render();
}

void ShapeMesh::Render() const {
    const int64_t count = Count();
    // The limit also keeps the int32_t conversions below in range: 4194304 vertices of 12 bytes
    // are 50331648 bytes, and a strip of that size needs 12582906 indices.
    if (count > kMaxDrawVertices) {
        if (GetLogLevel() >= 1)
            Log(1, L"A shape of %lld vertices is not drawn: one draw takes at most %lld", (long long)count,
                (long long)kMaxDrawVertices);
        return;
    }
    const bool strip = m_mode == kStrip;
    // Render can be called without Draw, so it checks for an empty mesh itself. A strip of one or
    // two vertices has no triangle, and count - 2 would not be positive below.
    if (count == 0 || (strip && count < 3)) return;
    TRenderer* renderer = GetRenderer();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    TShader* shader = renderer != nullptr ? renderer->BuiltinShader("color2.bin") : nullptr;
    if (graphics == nullptr || shader == nullptr) return;
    // Mesh colours are straight, not premultiplied like the renderer's own
    // draws: the colour blends by source alpha, while the target's alpha
    // builds up as for every other draw (a faded edge must not make an opaque
    // scene translucent where the frame is composed). The renderer's blend
    // comes back afterwards, or the next premultiplied draw would be
    // darkened twice.
    graphics->SetBlendMode(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOneMinusSrcAlpha);
    shader->Use();
    graphics->UnbindTexture(0);
    // A strip of n vertices holds n - 2 triangles, drawn with three indices each: 5 vertices make
    // 3 triangles and 9 indices. The shared index list must cover them before the draw.
    if (strip) renderer->EnsureStripIndices(int32_t(count - 2));
    TBuffer* buffer = renderer->NextVertexBuffer();
    graphics->BindVertexBuffer(buffer);
    buffer->UploadData(int32_t(count * int64_t(sizeof(ShapeVertex))), m_vertices.data());
    SetColorLayout(*graphics, *shader);
    if (strip)
        graphics->DrawIndexedTriangles(0, int32_t(3 * (count - 2)));
    else
        graphics->DrawTriangles(0, int32_t(count));
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
}

void ShapeMesh::Swap(ShapeMesh& other) {
    std::swap(m_vertices, other.m_vertices);
    std::swap(m_mode, other.m_mode);
    // The last packed colour stays behind on both sides. That is harmless, since each mesh keeps a
    // colour together with its own packing.
    std::swap(m_jumpPending, other.m_jumpPending);
}

// The new vertex goes in before it is repeated. After A, B, C and a Jump, pushing D leaves A B C C
// D D, and the triangles that span the gap have no area.
void ShapeMesh::Add(const ShapePoint& point, uint32_t color) {
    m_vertices.push_back({float(point.x), float(point.y), color});
    if (!m_jumpPending) return;
    m_jumpPending = false;
    RepeatLast();
}

uint32_t ShapeMesh::Pack(const ShapeColor& color) {
    // Lines push the same colour many times over.
    if (!(color == m_lastColor)) {
        m_lastColor = color;
        m_lastPacked = PackShapeColor(color);
    }
    return m_lastPacked;
}

void ShapeMesh::Push(const ShapePoint& point, const ShapeColor& color) {
    Add(point, Pack(color));
}

void ShapeMesh::PushFaded(const ShapePoint& point, const ShapeColor& color, bool fade) {
    constexpr uint32_t kWithoutAlpha = 0x00FFFFFFu;
    // Only the alpha byte is cleared. Red, green and blue stay, so an edge that fades out keeps
    // its hue instead of drifting towards black.
    Add(point, fade ? Pack(color) & kWithoutAlpha : Pack(color));
}

void ShapeMesh::RepeatLast() {
    // A Jump on an empty mesh therefore repeats nothing but still sets the flag, and the first
    // vertex pushed is doubled.
    if (m_vertices.empty()) return;
    m_vertices.push_back(m_vertices.back());
}

void ShapeMesh::PushTriangle(const ShapePoint& p1, const ShapePoint& p2, const ShapePoint& p3,
                             const ShapeColor& c1, const ShapeColor& c2, const ShapeColor& c3, bool fade1,
                             bool fade2, bool fade3) {
    PushFaded(p1, c1, fade1);
    PushFaded(p2, c2, fade2);
    PushFaded(p3, c3, fade3);
}

void ShapeMesh::PushQuad(const ShapePoint& p1, const ShapePoint& p2, const ShapePoint& p3, const ShapePoint& p4,
                         const ShapeColor& c1, const ShapeColor& c2, const ShapeColor& c3,
                         const ShapeColor& c4) {
    PushQuadFaded(p1, p2, p3, p4, c1, c2, c3, c4, false, false, false, false);
}

void ShapeMesh::PushQuadFaded(const ShapePoint& p1, const ShapePoint& p2, const ShapePoint& p3,
                              const ShapePoint& p4, const ShapeColor& c1, const ShapeColor& c2,
                              const ShapeColor& c3, const ShapeColor& c4, bool fade1, bool fade2, bool fade3,
                              bool fade4) {
    // The points come in strip order, not around the outline: p2 and p3 are the shared diagonal. A
    // unit square is (0, 0), (0, 1), (1, 0), (1, 1).
    PushTriangle(p1, p2, p3, c1, c2, c3, fade1, fade2, fade3);
    PushTriangle(p2, p3, p4, c2, c3, c4, fade2, fade3, fade4);
}

void ShapeMesh::Jump() {
    // In a triangle list a repeated vertex would shift every later group of three.
    if (m_mode != kStrip) return;
    RepeatLast();
    m_jumpPending = true;
}

ShapePoint ShapeMesh::GetVertex(int64_t i) const {
    const ShapeVertex& v = m_vertices[size_t(i)];
    return {double(v.x), double(v.y)};
}

ShapePoint ShapeMesh::GetVertexFromEnd(int64_t i) const {
    // With 5 vertices, -1 gives index 4 and -9 is held at 0.
    return GetVertex(std::clamp<int64_t>(i + Count(), 0, Count() - 1));
}

ShapeColor ShapeMesh::GetColor(int64_t i) const {
    // Colours come back at byte precision: 0.5 was stored as 127 and reads as about 0.498.
    return UnpackShapeColor(m_vertices[size_t(i)].color);
}

void ShapeMesh::SetVertex(int64_t i, const ShapePoint& point, const ShapeColor& color) {
    m_vertices[size_t(i)] = {float(point.x), float(point.y), PackShapeColor(color)};
}

void ShapeMesh::CopyVertex(int64_t i, int64_t j) {
    m_vertices[size_t(i)] = m_vertices[size_t(j)];
}

void ShapeMesh::Append(const ShapeMesh& source) {
    if (m_mode == source.m_mode) {
        m_vertices.insert(m_vertices.end(), source.m_vertices.begin(), source.m_vertices.end());
        return;
    }
    // The check for three vertices also protects the unsigned size() - 2 below from wrapping
    // round.
    if (m_mode != kTriangles || source.m_mode != kStrip || source.Count() < 3) return;
    // Every strip triangle keeps the strip's order: the winding alternates,
    // which nothing here culls.
    const size_t triangles = source.m_vertices.size() - 2, needed = m_vertices.size() + 3 * triangles;
    // Doubling as push_back would, for callers that collect many pieces.
    if (m_vertices.capacity() < needed) m_vertices.reserve(std::max(needed, 2 * m_vertices.capacity()));
    // The modes differ here, so source is another mesh and this pointer stays valid while the list
    // grows.
    const ShapeVertex* in = source.m_vertices.data();
    for (size_t k = 0; k < triangles; ++k) {
        m_vertices.push_back(in[k]);
        m_vertices.push_back(in[k + 1]);
        m_vertices.push_back(in[k + 2]);
    }
}
