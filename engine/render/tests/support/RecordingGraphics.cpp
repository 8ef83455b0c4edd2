/*
 * Acts as a graphics back end without a GPU: calls become lines in a log, while members mirror the
 * state a device would hold. Bindings pass through m_cache first, so a bind it reports as
 * redundant leaves neither a line nor a change. Draw brings the vertex arrays up to date, then
 * copies the current program, buffers, textures and fixed state into a RecordedDraw that tests can
 * inspect later. Clear and ReadPixels work on real bytes, in the bound framebuffer or in
 * m_backBuffer. Objects that go away must be dropped through the Forget methods, or the mirrored
 * state would still name them.
 */
#include "RecordingGraphics.h"

#include "RecordingLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Receives the array calls that m_arrays decides to make, logs them and mirrors the pointers into
// m_pointers, from which Draw reads. It holds nothing but a reference, so a temporary one per call
// is enough.
class TGraphicsSubSystemRecording::Sink : public TVertexArraySink {
public:
    explicit Sink(TGraphicsSubSystemRecording& graphics) : m_graphics(graphics) {}
    void EnableArray(int32_t index) override { m_graphics.Record(RecordingLine("EnableArray", {index})); }
    void DisableArray(int32_t index) override { m_graphics.Record(RecordingLine("DisableArray", {index})); }
    void AttributePointer(const TVertexAttribute& a, bool isFloat) override {
        m_graphics.Record(
            RecordingLine("AttributePointer", {a.index, a.components, isFloat ? 4 : 1, a.stride, a.offset}));
        // The line is logged before this check, so a bad index shows up both in the log and as an
        // error, but never indexes m_pointers.
        if (a.index < 0 || a.index >= TVertexArrayState::kArrays) {
            m_graphics.RecordError("attribute pointer for array " + std::to_string(a.index));
            return;
        }
        TVertexAttribute& pointer = m_graphics.m_pointers[size_t(a.index)];
        pointer = a;
        // The stored copy describes what was applied: 4 bytes for floats, 1 otherwise, and no
        // longer pending.
        pointer.componentBytes = isFloat ? 4 : 1;
        pointer.pending = false;
    }

private:
    TGraphicsSubSystemRecording& m_graphics;
};

TGraphicsSubSystemRecording::TGraphicsSubSystemRecording() = default;

// What outlives the back end (the toolkit's fonts keep their atlases for the
// process) must not reach it afterwards.
TGraphicsSubSystemRecording::~TGraphicsSubSystemRecording() {
    for (auto& [id, texture] : m_textures)
        texture->Orphan();
    for (auto& [id, buffer] : m_buffers)
        buffer->Orphan();
}

TFramebuffer* TGraphicsSubSystemRecording::CreateFramebuffer() {
    return new RecordingFramebuffer(*this);
}

TTexture* TGraphicsSubSystemRecording::CreateTexture() {
    return new RecordingTexture(*this);
}

TShader* TGraphicsSubSystemRecording::CreateShader() {
    return new RecordingShader(*this);
}

TBuffer* TGraphicsSubSystemRecording::CreateBuffer(bool indexBuffer, bool /*dynamic*/, int32_t /*sizeHint*/) {
    return new RecordingBuffer(*this, indexBuffer);
}

// A positive override wins over the device's value; zero or less means there is no override.
int32_t TGraphicsSubSystemRecording::GetMaxTextureSize() {
    return m_maxTextureSizeOverride > 0 ? m_maxTextureSizeOverride : m_deviceMaxTextureSize;
}

bool TGraphicsSubSystemRecording::Init() {
    Record("Init");
    return m_initResult;
}

void TGraphicsSubSystemRecording::BeginFrame() {
    Record("BeginFrame");
}

void TGraphicsSubSystemRecording::Present() {
    Record("Present");
    ++m_presents;
}

// When area presents are switched off, false is returned and nothing is logged. A successful one
// does not raise m_presents, which counts full presents.
bool TGraphicsSubSystemRecording::PresentArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!m_areaPresents) return false;
    Record(RecordingLine("PresentArea", {x, y, width, height}));
    return true;
}

void TGraphicsSubSystemRecording::EndFrame() {
    Record("EndFrame");
}

// No sink is passed, so nothing is logged here. Array calls reach the log when a layout is applied
// or a triangle draw applies what is pending.
void TGraphicsSubSystemRecording::SetVertexAttribute(int32_t index, int32_t components, int32_t stride,
                                                     int32_t offset, int32_t componentBytes) {
    m_arrays.SetAttribute(index, components, stride, offset, componentBytes);
}

void TGraphicsSubSystemRecording::SetVertexLayout1(const TVertexAttribute& a) {
    const TVertexAttribute* list[] = {&a};
    Sink sink(*this);
    m_arrays.ApplyLayout(sink, list, 1);
}

void TGraphicsSubSystemRecording::SetVertexLayout2(const TVertexAttribute& a, const TVertexAttribute& b) {
    const TVertexAttribute* list[] = {&a, &b};
    Sink sink(*this);
    m_arrays.ApplyLayout(sink, list, 2);
}

void TGraphicsSubSystemRecording::SetVertexLayout3(const TVertexAttribute& a, const TVertexAttribute& b,
                                                   const TVertexAttribute& c) {
    const TVertexAttribute* list[] = {&a, &b, &c};
    Sink sink(*this);
    m_arrays.ApplyLayout(sink, list, 3);
}

// Shared by the six draw methods. A faulty draw is still recorded, with an error beside it, so a
// test sees both.
void TGraphicsSubSystemRecording::Draw(const char* primitive, int32_t first, int32_t count, bool indexed,
                                       bool appliesPending) {
    // Must come before the draw's own line and before the arrays are copied, so the log shows the
    // array calls first and m_pointers is current. The two triangle list draws ask for this;
    // lines, loops and fans use the arrays as they stand.
    if (appliesPending) {
        Sink sink(*this);
        m_arrays.ApplyPending(sink);
    }
    Record(RecordingLine(primitive, {first, count}));
    RecordedDraw draw;
    draw.primitive = primitive;
    draw.first = first;
    draw.count = count;
    draw.program = m_program;
    if (m_shader != nullptr) {
        draw.shaderName = m_shader->GetLoadedName();
        draw.uniforms = RecordedUniforms(m_shader->GetUniformValues());
    } else {
        RecordError(std::string(primitive) + " without a program");
    }
    draw.vertexBuffer = m_arrayBuffer;
    // Keeps the contents as well as the id, because the buffer may be refilled or deleted before a
    // test looks. If no live buffer has the id, the vertices stay empty.
    if (RecordingBuffer* buffer = FindBuffer(m_arrayBuffer)) draw.vertices = buffer->GetSnapshot();
    draw.indexBuffer = m_elementBuffer;
    if (RecordingBuffer* buffer = FindBuffer(m_elementBuffer)) draw.indices = buffer->GetSnapshot();
    // Indices take 4 bytes each. First 6 and count 6 need 48 bytes, so a 40-byte buffer is
    // reported, and so is a missing one.
    if (indexed && size_t(first + count) * 4 > draw.indices.size())
        RecordError(std::string(primitive) + " reads past the index buffer");
    // Enabled arrays are packed in rising order, so a position in the list is not the array's
    // number: with arrays 0 and 2 enabled, array 2 sits at position 1.
    for (int32_t i = 0; i < TVertexArrayState::kArrays; ++i)
        if (m_arrays.IsEnabled(i)) draw.arrays.push_back(m_pointers[size_t(i)]);
    std::copy_n(m_units.begin(), draw.textures.size(), draw.textures.begin());
    draw.target = m_renderTarget;
    draw.blend = m_blend;
    draw.scissorEnabled = m_scissorEnabled;
    draw.scissor = m_scissor;
    draw.viewport = m_viewport;
    draw.depthTest = m_depthTest;
    draw.culling = m_culling;
    m_draws.push_back(std::move(draw));
    // Follows the copying above, so whatever this does to m_arrays does not show in the draw just
    // recorded.
    if (appliesPending) m_arrays.FinishTriangleDraw();
}

void TGraphicsSubSystemRecording::DrawTriangles(int32_t first, int32_t count) {
    Draw("Triangles", first, count, false, true);
}

void TGraphicsSubSystemRecording::DrawLines(int32_t first, int32_t count) {
    Draw("Lines", first, count, false, false);
}

void TGraphicsSubSystemRecording::DrawLineLoop(int32_t first, int32_t count) {
    Draw("LineLoop", first, count, false, false);
}

void TGraphicsSubSystemRecording::DrawTriangleFan(int32_t first, int32_t count) {
    Draw("TriangleFan", first, count, false, false);
}

void TGraphicsSubSystemRecording::DrawIndexedTriangles(int32_t first, int32_t count) {
    Draw("IndexedTriangles", first, count, true, true);
}

void TGraphicsSubSystemRecording::DrawIndexedLines(int32_t first, int32_t count) {
    Draw("IndexedLines", first, count, true, false);
}

// A null render target stands for the back buffer in Clear and ReadPixels. The viewport is reset
// to the full back buffer without a "Viewport" line of its own.
void TGraphicsSubSystemRecording::BindBackBuffer() {
    Record("BindBackBuffer");
    m_renderTarget = nullptr;
    m_viewport = TRect(0, 0, m_backBufferWidth, m_backBufferHeight);
}

// Binds id 0 by the usual path, which also leaves this unit selected for later binds.
void TGraphicsSubSystemRecording::UnbindTexture(int32_t unit) {
    BindTextureOnUnit(unit, 0);
}

void TGraphicsSubSystemRecording::SetClearColor(float r, float g, float b, float a) {
    Record(RecordingLine("ClearColor", {r, g, b, a}));
    m_clearColor = {r, g, b, a};
}

// The depth flag changes just the logged line, as no depth values are kept here.
void TGraphicsSubSystemRecording::Clear(bool depth) {
    Record(depth ? "Clear color depth" : "Clear color");
    if (auto* target = static_cast<RecordingFramebuffer*>(m_renderTarget)) {
        target->ClearColor(m_clearColor);
        return;
    }
    std::array<uint8_t, 4> bytes{};
    // Clamping comes before rounding: 0.5 gives 127.5 and so 128, while an unclamped 2.0 would
    // give 510 and wrap to 254 in a byte.
    for (size_t c = 0; c < 4; ++c)
        bytes[c] = uint8_t(std::lround(std::clamp(m_clearColor[c], 0.0f, 1.0f) * 255.0f));
    // The bound is written as a sum so that an empty back buffer, before any size was set, is
    // skipped without the unsigned size wrapping.
    for (size_t i = 0; i + 4 <= m_backBuffer.size(); i += 4)
        std::memcpy(&m_backBuffer[i], bytes.data(), 4);
}

void TGraphicsSubSystemRecording::SetBlendMode(int32_t src, int32_t dst, int32_t srcAlpha, int32_t dstAlpha) {
    m_blendMode = {src, dst, srcAlpha, dstAlpha};
    // A zero srcAlpha means no separate alpha factors, so the colour factors serve for both: (5,
    // 6, 0, 0) becomes {5, 6, 5, 6} in m_blend. m_blendMode keeps the four values as they were
    // passed.
    if (srcAlpha == 0) {
        Record(RecordingLine("BlendFunc", {src, dst}));
        m_blend = {src, dst, src, dst};
        return;
    }
    Record(RecordingLine("BlendFuncSeparate", {src, dst, srcAlpha, dstAlpha}));
    m_blend = {src, dst, srcAlpha, dstAlpha};
}

// Copies the rectangle as tightly packed 3-byte pixels, leaving out the fourth byte of each stored
// pixel. The buffer must hold width × height × 3 bytes.
bool TGraphicsSubSystemRecording::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                                             uint8_t* buffer) {
    Record(RecordingLine("ReadPixels", {x, y, width, height}));
    const auto* target = static_cast<RecordingFramebuffer*>(m_renderTarget);
    const RecordingTexture* color = target != nullptr ? target->GetColorTexture() : nullptr;
    const std::vector<uint8_t>& pixels = color != nullptr ? color->GetPixels() : m_backBuffer;
    const int32_t targetWidth = target != nullptr ? target->GetWidth() : m_backBufferWidth;
    const int32_t targetHeight = target != nullptr ? target->GetHeight() : m_backBufferHeight;
    if (x < 0 || y < 0 || x + width > targetWidth || y + height > targetHeight)
        RecordError("ReadPixels outside the target");
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            uint8_t* out = buffer + (size_t(row) * size_t(width) + size_t(column)) * 3;
            const int32_t px = x + column, py = y + row;
            // In a target 4 pixels wide, reading from (1, 2) with width 2, the second pixel of the
            // first row is (2, 2): source byte (2 × 4 + 2) × 4 = 40, output byte 3.
            const size_t at = (size_t(py) * size_t(targetWidth) + size_t(px)) * 4;
            // Pixels outside the target read as zero. The last test also covers a pixel store
            // smaller than the target's size claims.
            const bool inside =
                px >= 0 && py >= 0 && px < targetWidth && py < targetHeight && at + 4 <= pixels.size();
            for (size_t c = 0; c < 3; ++c)
                out[c] = inside ? pixels[at + c] : 0;
        }
    return true;
}

// The old contents are dropped and the new buffer starts at zero. Negative sizes count as 0, since
// they would become huge once converted to size_t.
void TGraphicsSubSystemRecording::SetBackBufferSize(int32_t width, int32_t height) {
    TGraphicsSubSystem::SetBackBufferSize(width, height);
    m_backBuffer.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, 0);
}

void TGraphicsSubSystemRecording::SetScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    Record(RecordingLine("Scissor", {x, y, width, height}));
    m_scissorEnabled = true;
    m_scissor = TRect(x, y, width, height);
}

void TGraphicsSubSystemRecording::DisableScissor() {
    Record("DisableScissor");
    // The rectangle is kept, so a recorded draw's scissor means something only while its
    // scissorEnabled is set.
    m_scissorEnabled = false;
}

void TGraphicsSubSystemRecording::SetDepthTest(bool enabled) {
    Record(RecordingLine("DepthTest", {enabled ? 1 : 0}));
    m_depthTest = enabled;
}

void TGraphicsSubSystemRecording::SetCulling(bool enabled) {
    Record(RecordingLine("Culling", {enabled ? 1 : 0}));
    m_culling = enabled;
}

void TGraphicsSubSystemRecording::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    Record(RecordingLine("Viewport", {x, y, width, height}));
    m_viewport = TRect(x, y, width, height);
}

std::string TGraphicsSubSystemRecording::GetInfoText() {
    return "Recording Recording 2.0 1.10";
}

// Counts lines by their beginning, so "Clear color" also counts "Clear color depth", and an empty
// start counts every line.
int32_t TGraphicsSubSystemRecording::CountCalls(const std::string& start) const {
    return int32_t(std::count_if(m_calls.begin(), m_calls.end(), [&](const std::string& call) {
        return call.compare(0, start.size(), start) == 0;
    }));
}

// Empties the records but leaves the mirrored state, the pixels and m_presents as they are, so a
// test can set things up, clear the log and look at what follows.
void TGraphicsSubSystemRecording::ClearLog() {
    m_calls.clear();
    m_draws.clear();
    m_errors.clear();
    m_cache.ResetCounts();
}

// Answers 0 for a unit out of range, the same as for a unit with nothing bound.
uint32_t TGraphicsSubSystemRecording::GetBoundTexture(int32_t unit) const {
    return unit >= 0 && size_t(unit) < m_units.size() ? m_units[size_t(unit)] : 0;
}

// Null means that no registered texture has this id; the map holds plain pointers and owns none of
// them.
RecordingTexture* TGraphicsSubSystemRecording::FindTexture(uint32_t id) const {
    const auto found = m_textures.find(id);
    return found != m_textures.end() ? found->second : nullptr;
}

RecordingBuffer* TGraphicsSubSystemRecording::FindBuffer(uint32_t id) const {
    const auto found = m_buffers.find(id);
    return found != m_buffers.end() ? found->second : nullptr;
}

void TGraphicsSubSystemRecording::Register(RecordingTexture* texture) {
    m_textures[texture->GetId()] = texture;
}

void TGraphicsSubSystemRecording::Unregister(RecordingTexture* texture) {
    m_textures.erase(texture->GetId());
}

void TGraphicsSubSystemRecording::Register(RecordingBuffer* buffer) {
    m_buffers[buffer->GetId()] = buffer;
}

void TGraphicsSubSystemRecording::Unregister(RecordingBuffer* buffer) {
    m_buffers.erase(buffer->GetId());
}

void TGraphicsSubSystemRecording::SelectUnit(int32_t unit) {
    // A unit that m_cache reports as already selected leaves no trace in the log.
    if (!m_cache.SelectUnit(unit)) return;
    Record(RecordingLine("ActiveTexture", {unit}));
    if (unit < 0 || size_t(unit) >= m_units.size()) RecordError("texture unit " + std::to_string(unit));
    // Set even for a unit out of range, after the error was noted; that is why BindTexture checks
    // the range again before it writes to m_units.
    m_activeUnit = unit;
}

void TGraphicsSubSystemRecording::BindTexture(uint32_t id) {
    if (!m_cache.BindTexture(id)) return;
    Record(RecordingLine("BindTexture", {m_activeUnit, int64_t(id)}));
    if (m_activeUnit >= 0 && size_t(m_activeUnit) < m_units.size()) m_units[size_t(m_activeUnit)] = id;
}

void TGraphicsSubSystemRecording::BindTextureOnUnit(int32_t unit, uint32_t id) {
    SelectUnit(unit);
    BindTexture(id);
}

void TGraphicsSubSystemRecording::BindBuffer(bool indexBuffer, uint32_t id) {
    if (!m_cache.BindBuffer(indexBuffer, id)) return;
    Record(RecordingLine(indexBuffer ? "BindIndexBuffer" : "BindVertexBuffer", {int64_t(id)}));
    (indexBuffer ? m_elementBuffer : m_arrayBuffer) = id;
}

// Logged on each call, as m_cache is not asked here. The shader pointer is borrowed until another
// program is used or ForgetProgram is called.
void TGraphicsSubSystemRecording::UseProgram(uint32_t program, const RecordingShader* shader) {
    Record(RecordingLine("UseProgram", {int64_t(program)}));
    m_program = program;
    m_shader = shader;
}

// The cache is told in any case; the mirrored program is cleared only if it is the current one.
// Otherwise Draw would read names and uniforms through a dangling m_shader.
void TGraphicsSubSystemRecording::ForgetProgram(uint32_t program) {
    m_cache.ForgetProgram(program);
    if (m_program != program) return;
    m_program = 0;
    m_shader = nullptr;
}

void TGraphicsSubSystemRecording::ForgetTexture(uint32_t id) {
    m_cache.ForgetTexture(id);
    // One texture may be bound on several units, so the search does not stop at the first match.
    for (uint32_t& bound : m_units)
        if (bound == id) bound = 0;
}

void TGraphicsSubSystemRecording::ForgetBuffer(uint32_t id) {
    m_cache.ForgetBuffer(id);
    if (m_arrayBuffer == id) m_arrayBuffer = 0;
    if (m_elementBuffer == id) m_elementBuffer = 0;
}

// Takes a byte offset and drops an incomplete float at the end: 42 bytes from offset 8 leave 34,
// which give 8 floats. An offset at or past the end gives an empty list, and the comparison keeps
// the unsigned subtraction from wrapping.
std::vector<float> RecordedDraw::VertexFloats(size_t offset) const {
    std::vector<float> values(offset < vertices.size() ? (vertices.size() - offset) / 4 : 0);
    if (!values.empty()) std::memcpy(values.data(), vertices.data() + offset, values.size() * 4);
    return values;
}

// Reads 4-byte indices and ignores leftover bytes: 10 bytes give 2 values. Copying with memcpy
// avoids reading the bytes through a pointer of another type.
std::vector<uint32_t> RecordedDraw::IndexValues() const {
    std::vector<uint32_t> values(indices.size() / 4);
    if (!values.empty()) std::memcpy(values.data(), indices.data(), values.size() * 4);
    return values;
}
