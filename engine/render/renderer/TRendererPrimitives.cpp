// Immediate primitives (rectangles, gradients, triangles, outlines), the
// vertex batch, the projections and the hand-over of a finished frame. Every
// primitive writes a fresh buffer of the vertex ring and issues one draw.
//
// Colours reach the device premultiplied everywhere, vertex colours and
// outlines included: the blend is (one, one minus source alpha), under which
// an unmultiplied colour would add light instead of covering.

#include "render/renderer/TRenderer.h"

#include "platform/Log.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/math/Matrix3.h"
#include "render/math/Matrix4.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/RendererInternals.h"
#include "render/renderer/TPictureBatch.h"
#include "render/shapes/Polyline.h"
#include "render/shapes/ShapeMesh.h"

#include <algorithm>
#include <cstring>

namespace {

// Edges of an upright box. The far edges are exclusive: a rectangle at x 10 with width 5 has x0 =
// 10 and x1 = 15, and covers pixels 10 to 14.
struct Corners {
    float x0, y0, x1, y1;
};

// Each term is converted before the sum, so x + width cannot overflow an int32_t.
Corners RectCorners(const TRect& rect) {
    return {float(rect.x), float(rect.y), float(rect.x) + float(rect.width),
            float(rect.y) + float(rect.height)};
}

// Top-left, top-right, bottom-right, bottom-left.
void QuadPositions(const Corners& c, float out[8]) {
    // The corners run round the perimeter, so neighbours in the array share an edge.
    // FillRectVertexColor and the sprite quads list their corners in the same order because they
    // draw through the same kind of quad indices.
    const float values[8] = {c.x0, c.y0, c.x1, c.y0, c.x1, c.y1, c.x0, c.y1};
    std::memcpy(out, values, sizeof(values));
}

// Works in place on count points, not floats. Both coordinates go into p before either is written
// back, and the third component of 1 lets the matrix's translation apply.
void TransformPositions(const float matrix[9], float* positions, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const Vec3 p = Matrix3TransformPoint(matrix, Vec3{positions[2 * i], positions[2 * i + 1], 1.0f});
        positions[2 * i] = p.x;
        positions[2 * i + 1] = p.y;
    }
}

// Four segments around the pixel centres of the rectangle's edge pixels.
void OutlineSegments(const TRect& rect, const float* matrix, float out[16]) {
    // A rectangle at x 10 with width 5 gives x0 = 10.5 and x1 = 14.5: the last covered pixel is
    // 14, not 15. With width 1 the left and right sides fall on the same line.
    const float x0 = float(rect.x) + 0.5f, y0 = float(rect.y) + 0.5f;
    const float x1 = float(rect.x + rect.width - 1) + 0.5f, y1 = float(rect.y + rect.height - 1) + 0.5f;
    float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    if (matrix != nullptr) TransformPositions(matrix, corners, 4);
    for (int32_t i = 0; i < 4; ++i) {
        // The modulo brings the fourth segment back to corner 0. Four segments of two points of
        // two floats fill the 16 values.
        const int32_t next = (i + 1) % 4;
        out[4 * i] = corners[2 * i];
        out[4 * i + 1] = corners[2 * i + 1];
        out[4 * i + 2] = corners[2 * next];
        out[4 * i + 3] = corners[2 * next + 1];
    }
}

} // namespace

// The shader must already be in use, since the value goes to it at once; the callers here run
// Use() first.
void TRenderer::SetPremultiplied(TShader& shader, const char* name, uint32_t color, float alpha) {
    float values[4];
    PremultipliedColor(color, alpha, values);
    shader.SetVec4v(name, values);
}

// Uploads count points of two floats, 8 bytes each, and draws them. The caller has already put the
// shader in use and set its uniforms; the blend mode is left as it stands.
void TRenderer::DrawPositions(TShader& shader, const float* positions, int32_t count, Primitive primitive) {
    TGraphicsSubSystem& graphics = Graphics();
    TBuffer* buffer = NextVertexBuffer();
    graphics.BindVertexBuffer(buffer);
    buffer->Upload(count * 8, positions);
    // The colour shader's one attribute sits at 0; the others are asked.
    SetPositionLayout(graphics, &shader == m_colorShader ? 0 : shader.GetAttribLocation("position"));
    // Quad expects exactly four points and reaches them through six indices, two triangles. The
    // other two read the points in order, so an outline's 8 points under Lines make 4 segments.
    switch (primitive) {
    case Primitive::Quad:
        graphics.BindIndexBuffer(m_quadIndexBuffer6);
        graphics.DrawIndexedTriangles(0, 6);
        break;
    case Primitive::Triangles:
        graphics.DrawTriangles(0, count);
        break;
    case Primitive::Lines:
        graphics.DrawLines(0, count);
        break;
    }
}

// With setMvp false the shader keeps the last matrix it was sent, which may be the one from
// SetColorShaderTransform. With setDepth false it likewise keeps its last depth.
void TRenderer::UseColorShader(uint32_t color, float alpha, bool setDepth, bool setMvp) {
    m_colorShader->Use();
    float premultiplied[4];
    PremultipliedColor(color, alpha, premultiplied);
    m_colorUniforms.Set(*m_colorShader, "color", premultiplied, 4);
    if (setDepth) m_colorUniforms.SetFloat(*m_colorShader, "depth", RenderDepth());
    if (setMvp) SetMvpOf(*m_colorShader, m_mvp.data());
}

// Sends m_mvp, so a matrix set through SetColorShaderTransform does not affect this rectangle and
// is gone for later draws with the colour shader.
void TRenderer::FillRect(const TRect& rect, uint32_t color, float alpha) {
    UseColorShader(color, alpha, true, true);
    float positions[8];
    QuadPositions(RectCorners(rect), positions);
    DrawPositions(*m_colorShader, positions, 4, Primitive::Quad);
}

// The matrix is applied to the corners here, before upload. The projection is not sent again, so
// whatever matrix the colour shader last received still acts on top of it.
void TRenderer::FillRectTransformed(const float matrix[9], const TRect& rect, uint32_t color, float alpha) {
    UseColorShader(color, alpha, true, false);
    float positions[8];
    QuadPositions(RectCorners(rect), positions);
    TransformPositions(matrix, positions, 4);
    DrawPositions(*m_colorShader, positions, 4, Primitive::Quad);
}

// Sends neither depth nor projection: both stay as the colour shader last got them.
void TRenderer::FillRectF(uint32_t color, float x, float y, float width, float height, float alpha) {
    UseColorShader(color, alpha, false, false);
    float positions[8];
    QuadPositions({x, y, x + width, y + height}, positions);
    DrawPositions(*m_colorShader, positions, 4, Primitive::Quad);
}

// Colour bits 0x80 in the top byte with alpha 0.5 give 0.5 × 128 / 255, about 0.25; a colour whose
// top byte is 0 therefore draws with alpha 0.
void TRenderer::FillRectFWithColorAlpha(uint32_t color, float x, float y, float width, float height,
                                        float alpha) {
    // The colour's own alpha bits scale the coverage, so they scale the
    // premultiplied channels with it.
    UseColorShader(color, alpha * float(color >> 24) / 255.0f, false, false);
    float positions[8];
    QuadPositions({x, y, x + width, y + height}, positions);
    DrawPositions(*m_colorShader, positions, 4, Primitive::Quad);
}

void TRenderer::FillRectVertexColor(const TRect& rect, uint32_t topColor, uint32_t bottomColor,
                                    float topAlpha, float bottomAlpha) {
    const Corners c = RectCorners(rect);
    const uint32_t top = PackedVertexColor(topColor, topAlpha);
    const uint32_t bottom = PackedVertexColor(bottomColor, bottomAlpha);
    // 12 bytes a vertex: two floats, then the packed colour. DrawLine builds the same layout in
    // its floats, and both are described to the device by SetColorLayout, so a change here must
    // reach all three.
    struct Vertex {
        float x, y;
        uint32_t color;
    };
    // Both upper corners share one colour and both lower corners the other, so the interpolated
    // gradient runs from top to bottom and never sideways.
    const Vertex vertices[4] = {
        {c.x0, c.y0, top}, {c.x1, c.y0, top}, {c.x1, c.y1, bottom}, {c.x0, c.y1, bottom}};
    TGraphicsSubSystem& graphics = Graphics();
    m_color2Shader->Use();
    TBuffer* buffer = NextVertexBuffer();
    graphics.BindVertexBuffer(buffer);
    buffer->UploadData(int32_t(sizeof(vertices)), vertices);
    SetColorLayout(graphics, *m_color2Shader);
    graphics.BindIndexBuffer(m_quadIndexBuffer6);
    graphics.DrawIndexedTriangles(0, 6);
}

// The integer points are used as they are, without the half-pixel shift that outlines get.
void TRenderer::FillTriangle(const wxPoint& a, const wxPoint& b, const wxPoint& c, uint32_t color,
                             float alpha) {
    UseColorShader(color, alpha, false, false);
    const float positions[6] = {float(a.x), float(a.y), float(b.x), float(b.y), float(c.x), float(c.y)};
    DrawPositions(*m_colorShader, positions, 3, Primitive::Triangles);
}

// Takes the four segments of OutlineSegments. While stippling is on, color is ignored: the two
// stipple colours are used instead, both scaled by alpha.
void TRenderer::DrawOutline(const float segments[16], uint32_t color, float alpha) {
    if (m_stippleEnabled) {
        m_stippleShader->Use();
        SetPremultiplied(*m_stippleShader, "color1", m_stippleColor1, alpha);
        SetPremultiplied(*m_stippleShader, "color2", m_stippleColor2, alpha);
        DrawPositions(*m_stippleShader, segments, 8, Primitive::Lines);
        return;
    }
    UseColorShader(color, alpha, true, false);
    DrawPositions(*m_colorShader, segments, 8, Primitive::Lines);
}

void TRenderer::DrawRectOutline(const TRect& rect, uint32_t color, float alpha) {
    float segments[16];
    OutlineSegments(rect, nullptr, segments);
    DrawOutline(segments, color, alpha);
}

// The shift to pixel centres happens before the matrix, so the matrix scales it too: under a scale
// of 2, a left edge at pixel 10 lands at 21, not 20.5.
void TRenderer::DrawRectOutlineTransformed(const float matrix[9], const TRect& rect, uint32_t color,
                                           float alpha) {
    float segments[16];
    OutlineSegments(rect, matrix, segments);
    DrawOutline(segments, color, alpha);
}

void TRenderer::DrawPolygonOutline(const std::vector<wxPoint>& points) {
    ShapeMesh mesh;
    TessellatePolygonOutline(points, mesh);
    mesh.Draw();
}

// Fills the mesh without drawing it; DrawPolygonOutline does both. An empty list returns before
// the modulo below could divide by zero, and the mesh is left as it came.
void TRenderer::TessellatePolygonOutline(const std::vector<wxPoint>& points, ShapeMesh& mesh) {
    if (points.empty()) return;
    // The first point again at the end closes the outline.
    const size_t count = points.size() + 1;
    // Three points give four entries, 0, 1, 2 and 0 again, through the modulo. The colours and
    // widths below need the same count, because the three arrays are read side by side.
    std::vector<ShapePoint> outline(count);
    for (size_t i = 0; i < count; ++i) {
        const wxPoint& p = points[i % points.size()];
        outline[i] = {double(p.x), double(p.y)};
    }
    const std::vector<ShapeColor> colors(count, ShapeColor{0.7f, 0.7f, 0.7f, 1.0f});
    const std::vector<double> widths(count, 5.0);
    // tessellateOnly with a mesh sends the result there. Both option structs are locals that the
    // call reaches through pointers, so they must outlive it.
    TessellationOptions tessellation;
    tessellation.tessellateOnly = true;
    tessellation.mesh = &mesh;
    PolylineOptions options;
    options.tessellation = &tessellation;
    options.joint = kJointBevel;
    options.cap = kCapRound;
    TessellateShape(outline.data(), colors.data(), widths.data(), int64_t(count), &options);
}

// Gives the colour shader the script's matrix combined with the projection, or the plain
// projection when the script matrix does not have nine values. m_mvp itself is unchanged, and the
// effect lasts until the shader is sent another matrix, as FillRect does.
void TRenderer::SetColorShaderTransform() {
    std::array<float, 16> result = m_mvp;
    const std::vector<float>& m = ScriptMatrix1();
    if (m.size() == 9) {
        // Widens the 3 × 3 matrix to 4 × 4 by adding a z axis that passes through unchanged. The
        // translation m[6], m[7] lands in slots 12 and 13, where m_mvp keeps its own.
        const float script[16] = {m[0], m[1], 0, m[2], m[3], m[4], 0, m[5], 0, 0, 1, 0, m[6], m[7], 0, m[8]};
        Matrix4Multiply(result.data(), script, m_mvp.data());
    }
    m_colorShader->Use();
    SetMvpOf(*m_colorShader, result.data());
}

// Draws what is pending but does not clear it; FlushBatch and EndBatch reset afterwards, otherwise
// the same vertices would be drawn again. The matrix is the one in m_mvp now, not the one in force
// when the vertices were added.
void TRenderer::DrawBatch() {
    if (m_batchIndexCount <= 0 || m_batchBuffer == nullptr || m_batch.shader == nullptr) return;
    TGraphicsSubSystem& graphics = Graphics();
    TShader& shader = *m_batch.shader;
    shader.Use();
    SetMvpOf(shader, m_mvp.data());
    graphics.BindVertexBuffer(m_batchBuffer);
    // Pictures keep their vertices in m_pictureBatch, so this branch must come before the upload
    // of m_batchVertices, which holds nothing for them.
    if (m_batch.kind == kPictureBatch) {
        DrawPictureBatch();
        return;
    }
    m_batchBuffer->Upload(int32_t(m_batchVertices.size() * sizeof(float)), m_batchVertices.data());
    // Lines use no indices: DrawLine adds 2 to the count for each line, so here m_batchIndexCount
    // is a number of vertices.
    if (m_batch.kind == kLineBatch) {
        SetColorLayout(graphics, shader);
        graphics.DrawLines(0, m_batchIndexCount);
        return;
    }
    // A shader's further textures are bound before the batch's own, which is bound last to slot 0,
    // the one "texel" reads.
    if (&shader != m_texturedShader) shader.BindTextures();
    shader.SetVec4v("color", m_batch.color.data());
    shader.SetInt("texel", 0);
    BindBatchTexture();
    graphics.SetBlendMode(kBlendOne, m_batch.additive ? kBlendOne : kBlendOneMinusSrcAlpha, 0, 0);
    SetQuadLayout(graphics, shader);
    // A quad takes 16 floats, four corners of x, y, u and v. 48 floats are 3 quads, drawn with 18
    // indices, and the indices must exist before the draw.
    EnsureQuadIndices(int32_t(m_batchVertices.size() / 16));
    graphics.DrawIndexedTriangles(0, m_batchIndexCount);
}

void TRenderer::BindBatchTexture() {
    if (m_batch.texture != nullptr)
        m_batch.texture->Bind(0);
    else if (m_batch.framebuffer != nullptr)
        m_batch.framebuffer->BindColorTexture(0);
}

namespace {

// "textured.bin" with each vertex's premultiplied colour in place of the
// "color" uniform, so quads of one page and blend share a draw whatever
// their tints.
const char kPictureVertex[] = R"(attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
uniform mat4 mvp_mat;
varying vec2 v_uv;
varying vec4 v_color;

void main() {
    v_uv = uv;
    v_color = color;
    gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
)";
// The varyings must keep the names and types of the vertex shader above, or the program does not
// link. "texel" is set by DrawPictureBatch.
const char kPictureFragment[] = R"(uniform sampler2D texel;
varying vec2 v_uv;
varying vec4 v_color;

void main() {
    gl_FragColor = texture2D(texel, v_uv) * v_color;
}
)";

// "color.bin" with each vertex's premultiplied colour in place of the
// "color" uniform, so rectangles of different colours share a draw.
const char kFillsVertex[] = R"(attribute vec2 position;
attribute vec4 color;
uniform mat4 mvp_mat;
varying vec4 v_color;

void main() {
    v_color = color;
    gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
)";
const char kFillsFragment[] = R"(varying vec4 v_color;

void main() {
    gl_FragColor = v_color;
}
)";

// Position at byte 0, uv at 8 and colour at 16; the colour's four floats end at byte 32, so eight
// floats make one vertex. This must match what TPictureBatch writes.
void SetPictureLayout(TGraphicsSubSystem& graphics, TShader& shader) {
    constexpr int32_t stride = TPictureBatch::kVertexFloats * 4;
    const TVertexAttribute position{shader.GetAttribLocation("position"), 0, stride, 2, 4, true};
    const TVertexAttribute uv{shader.GetAttribLocation("uv"), 8, stride, 2, 4, true};
    const TVertexAttribute color{shader.GetAttribLocation("color"), 16, stride, 4, 4, true};
    graphics.SetVertexLayout3(uv, position, color);
}

// Compiled once a device: a device that cannot compile one draws nothing
// through it, and says so once.
TShader* CompiledOnFirstUse(TGraphicsSubSystem& graphics, TShader*& shader, bool& tried, const char* fragment,
                            const char* vertex, const wchar_t* what) {
    if (shader == nullptr) shader = graphics.CreateShader();
    // The flag is set even when compiling fails, so a failure is logged once and not retried. The
    // returned pointer is then a shader that is not usable, which is why FillRects and
    // DrawPictureBatch ask IsValid() first.
    if (tried) return shader;
    tried = true;
    if (!shader->Compile(fragment, vertex, nullptr, nullptr))
        Log(0, L"The renderer's shader for %ls did not compile: they are not drawn.", what);
    return shader;
}

} // namespace

TShader* TRenderer::PictureShader() {
    return CompiledOnFirstUse(Graphics(), m_pictureShader, m_pictureShaderTried, kPictureFragment, kPictureVertex,
                              L"batched pictures");
}

TShader* TRenderer::FillsShader() {
    return CompiledOnFirstUse(Graphics(), m_fillsShader, m_fillsShaderTried, kFillsFragment, kFillsVertex,
                              L"rectangles filled together");
}

// Draws at once and does not touch the open batch. The projection is sent here because this shader
// is not in the lists that SetupProjection and SetMvpMatrix update.
void TRenderer::FillRects(const FilledRect* rects, int32_t count) {
    if (count <= 0) return;
    TShader& shader = *FillsShader();
    if (!shader.IsValid()) return;
    // (x, y, r, g, b, a) a corner, four corners a rectangle.
    constexpr int32_t kFloats = 6;
    // 24 floats, or 96 bytes, a rectangle. The vector is a member, so its storage is reused from
    // call to call.
    m_fillVertices.resize(size_t(count) * 4 * kFloats);
    float* out = m_fillVertices.data();
    for (int32_t i = 0; i < count; ++i) {
        const FilledRect& r = rects[i];
        float color[4];
        PremultipliedColor(r.color, r.alpha, color);
        float corners[8];
        QuadPositions({r.x, r.y, r.x + r.width, r.y + r.height}, corners);
        for (int32_t corner = 0; corner < 4; ++corner, out += kFloats) {
            out[0] = corners[2 * corner];
            out[1] = corners[2 * corner + 1];
            std::memcpy(out + 2, color, sizeof color);
        }
    }
    TGraphicsSubSystem& graphics = Graphics();
    shader.Use();
    SetMvpOf(shader, m_mvp.data());
    TBuffer* buffer = NextVertexBuffer();
    graphics.BindVertexBuffer(buffer);
    buffer->Upload(int32_t(m_fillVertices.size() * sizeof(float)), m_fillVertices.data());
    constexpr int32_t stride = kFloats * 4;
    const TVertexAttribute position{shader.GetAttribLocation("position"), 0, stride, 2, 4, true};
    const TVertexAttribute color{shader.GetAttribLocation("color"), 8, stride, 4, 4, true};
    graphics.SetVertexLayout2(color, position);
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    // Ten rectangles need indices for ten quads, 60 in all; they must be there before the draw
    // below.
    EnsureQuadIndices(count);
    graphics.DrawIndexedTriangles(0, count * 6);
}

// One upload, then a draw per texture and blend in the order the picture
// batch arranged. Quads may only trade places across draws while the
// projection keeps x and y apart (see TPictureBatch).
void TRenderer::DrawPictureBatch() {
    // Runs inside DrawBatch, which has already put the shader in use, sent the projection and
    // bound the vertex buffer.
    TGraphicsSubSystem& graphics = Graphics();
    TShader& shader = *m_batch.shader;
    if (!shader.IsValid()) return;
    // Elements 1 and 4 would mix x into y and y into x; 3, 7, 11 and 15 hold w at 1, so there is
    // no perspective. SetMvpMatrix can install a matrix that breaks either condition.
    const bool axisAligned = m_mvp[1] == 0.0f && m_mvp[4] == 0.0f && m_mvp[3] == 0.0f && m_mvp[7] == 0.0f &&
                             m_mvp[11] == 0.0f && m_mvp[15] == 1.0f;
    // Arrange comes before Draws() and QuadCount() are read: the quad ranges refer to the order of
    // the vertices it returns.
    const std::vector<float>& vertices = m_pictureBatch->Arrange(axisAligned);
    m_batchBuffer->Upload(int32_t(vertices.size() * sizeof(float)), vertices.data());
    shader.SetInt("texel", 0);
    SetPictureLayout(graphics, shader);
    EnsureQuadIndices(m_pictureBatch->QuadCount());
    for (const TPictureBatch::Draw& draw : m_pictureBatch->Draws()) {
        const TPictureBatch::Kind& kind = m_pictureBatch->KindAt(draw.kind);
        // The batch holds plain texture pointers until this point, which is why ReleasePart
        // flushes a batch that samples a texture before destroying it.
        kind.texture->Bind(0);
        graphics.SetBlendMode(kBlendOne, kind.additive ? kBlendOne : kBlendOneMinusSrcAlpha, 0, 0);
        // Positions are counted in indices, six a quad: a draw of 3 quads from quad 5 starts at
        // index 30 and takes 18.
        graphics.DrawIndexedTriangles(draw.firstQuad * 6, draw.quadCount * 6);
    }
}

// The batch state carries just the kind and the shader. Texture and blend travel with each quad
// and colour with its vertices, so a change of those does not end the batch; pending lines or
// sprites do, which keeps them beneath.
void TRenderer::AppendPictureToBatch(TTexture* texture, const float quad[16], const float color[4],
                                     bool additive) {
    BatchState state;
    state.kind = kPictureBatch;
    state.shader = PictureShader();
    if (!m_batchNeedsSetup && !(state == m_batch)) FlushBatch();
    if (m_batchNeedsSetup) {
        m_batch = state;
        m_batchBuffer = NextVertexBuffer();
        m_batchNeedsSetup = false;
    }
    TPictureBatch::Kind kind;
    kind.texture = texture;
    kind.additive = additive;
    m_pictureBatch->Add(kind, quad, color);
    // For pictures this count merely tells DrawBatch that something is pending; the real ranges
    // come from Arrange.
    m_batchIndexCount += 6;
}

// ResetBatch leaves m_batch as it was, so the answer can be yes for a sprite batch already
// emptied. The flush that follows then finds no indices and draws nothing.
bool TRenderer::BatchSamples(const TTexture* texture) const {
    if (!m_batching) return false;
    if (m_batch.kind != kPictureBatch) return m_batch.texture == texture;
    return m_pictureBatch->Samples(texture);
}

void TRenderer::ResetBatch() {
    m_batchVertices.clear();
    m_pictureBatch->Clear();
    m_batchIndexCount = 0;
}

// Drops whatever is pending without drawing it. Kind, shader and buffer are chosen by the first
// append, when the state is known.
void TRenderer::OpenBatch() {
    ResetBatch();
    m_batching = true;
    m_batchNeedsSetup = true;
}

// Leaves a batch open even if none was before. Callers outside the append methods therefore test
// m_batching first, or ask BatchSamples, which does.
void TRenderer::FlushBatch() {
    if (m_batching) DrawBatch();
    OpenBatch();
}

void TRenderer::EndBatch() {
    DrawBatch();
    ResetBatch();
    m_batching = false;
    m_batchNeedsSetup = false;
}

void TRenderer::AppendToBatch(const BatchState& state, const float* values, int32_t count, int32_t indices) {
    // One batch draws with one texture, colour, shader and blend: a change
    // draws what is pending first.
    if (!m_batchNeedsSetup && !(state == m_batch)) FlushBatch();
    // Also true right after the flush above, since that reopens the batch. The ring buffer is
    // taken once a batch and kept in m_batchBuffer until DrawBatch fills it.
    if (m_batchNeedsSetup) {
        m_batch = state;
        m_batchBuffer = NextVertexBuffer();
        m_batchNeedsSetup = false;
    }
    m_batchVertices.insert(m_batchVertices.end(), values, values + count);
    m_batchIndexCount += indices;
}

// Ends the batch by moving its lines into the record instead of drawing them. With no line
// pending, the record keeps what it held before.
void TRenderer::CaptureBatch(CapturedBatch& record) {
    // Only lines can be drawn from the record: pending sprites are drawn
    // now rather than kept as lines or lost.
    if (m_batch.kind != kLineBatch) {
        EndBatch();
        return;
    }
    if (m_batchIndexCount >= 1) {
        // The buffer is made at the first capture and written over by later ones, so a record
        // holds one set of lines.
        if (record.buffer == nullptr)
            record.buffer = Graphics().CreateBuffer(false, true, kStreamBufferBytes);
        const int32_t bytes = int32_t(m_batchVertices.size() * sizeof(float));
        record.buffer->Upload(bytes, m_batchVertices.data());
        record.indexCount = m_batchIndexCount;
        record.quadCount = bytes / 32;
    }
    ResetBatch();
    m_batching = false;
    m_batchNeedsSetup = false;
}

// Uses the matrix the line shader was last sent, not the one in force at capture. indexCount is a
// number of vertices: 6 for three lines.
void TRenderer::DrawCapturedLines(const CapturedBatch& record) {
    if (record.buffer == nullptr) return;
    TGraphicsSubSystem& graphics = Graphics();
    m_color2Shader->Use();
    graphics.BindVertexBuffer(record.buffer);
    SetColorLayout(graphics, *m_color2Shader);
    graphics.DrawLines(0, record.indexCount);
}

void TRenderer::SetupProjection(float shakeX, float shakeY) {
    const Slot& slot = Current();
    const float width = float(m_projectionReady ? slot.surface.width : slot.renderWidth);
    const float height = float(m_projectionReady ? slot.surface.height : slot.renderHeight);
    // The matrix is rebuilt from nothing on each call, so shifts from earlier calls do not add up.
    OrthoMatrix(m_mvp.data(), 0.0f, width, height, 0.0f);
    // The shift is in the pixels the projection covers: a text's origin over
    // the surface (the consoles) lands where its widgets' boxes do.
    m_mvp[12] += 2.0f * shakeX / width;
    // Clip space is 2 units across, hence the factor 2: a shift of 4 pixels in a width of 800 adds
    // 0.01. Clip y grows upwards while picture y grows downwards, so the sign turns unless the
    // device flips y.
    const float shiftY = 2.0f * shakeY / height;
    m_mvp[13] += Graphics().IsFlipY() ? shiftY : -shiftY;
    for (TShader* shader :
         {m_texturedShader, m_colorShader, m_color2Shader, m_stippleShader, m_textShader, m_outlineShader})
        SendMvp(*shader, m_mvp.data());
    m_particlesShader->SetMat4B("p_mat", m_mvp.data());
}

// Pending vertices are drawn with the m_mvp of the moment, so they go out under the old matrix
// before it is replaced. Shaders that are still null are skipped.
void TRenderer::SetMvpMatrix(const float matrix[16]) {
    if (m_batching) FlushBatch();
    std::copy(matrix, matrix + 16, m_mvp.begin());
    for (TShader* shader :
         {m_texturedShader, m_colorShader, m_color2Shader, m_stippleShader, m_textShader, m_outlineShader})
        if (shader != nullptr) SendMvp(*shader, m_mvp.data());
}

void TRenderer::SetupSurfaceProjection() {
    const Slot& slot = Current();
    OrthoMatrix(m_mvp.data(), 0.0f, float(slot.surface.width), float(slot.surface.height), 0.0f);
    for (TShader* shader : {m_texturedShader, m_colorShader, m_color2Shader, m_textShader, m_outlineShader})
        SendMvp(*shader, m_mvp.data());
    // From here on SetupProjection measures by the surface rather than by the render size.
    m_projectionReady = true;
}

void TRenderer::PresentFrame() {
    m_frameComposited = false;
    Graphics().Present();
    m_frameOpen = false;
}
