#pragma once

// A back end that draws nothing and remembers everything, for tests that need
// no pixels: a log of the calls a device would have received (after the same
// state caches and vertex-array logic as the OpenGL back end, so skipped
// calls do not show), a snapshot of the state at every draw, CPU copies of
// buffers and textures, and uniform values by name. Render targets hold
// pixels that Clear fills and ReadPixels reads; nothing is rasterised.
//
// Misuse that a real device would reject (an upload outside a texture, a
// read outside the target, a draw without a program) is written to
// GetErrors() instead of failing: tests can assert it stays empty.
//
// Shaders load their texts like the OpenGL ones and take their uniform and
// attribute names from the declarations in the sources; every declared name
// counts as active (a GL compiler drops unused ones).

#include "platform/Geometry.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShaderProgram.h"
#include "render/backend/TStateCache.h"
#include "render/backend/TTexture.h"
#include "render/backend/TVertexArrayState.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TGraphicsSubSystemRecording;

struct RecordedUniform {
    TUniformKind kind = TUniformKind::Int;
    int32_t count = 0;
    std::vector<float> floats; // every kind but Int
    std::vector<int32_t> ints; // Int
};

// A buffer's contents as they were at one upload. Draws keep the snapshot
// their buffers held instead of copying it: a frame that draws a hundred
// times from the renderer's 216 KB index buffer would otherwise spend its
// time copying, and a benchmark on this back end would time that.
class RecordedBytes {
public:
    using value_type = uint8_t;
    using const_iterator = std::vector<uint8_t>::const_iterator;
    using iterator = const_iterator;

    RecordedBytes() = default;
    explicit RecordedBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) : m_bytes(std::move(bytes)) {}

    const std::vector<uint8_t>& Bytes() const { return m_bytes ? *m_bytes : Empty(); }
    size_t size() const { return Bytes().size(); }
    bool empty() const { return Bytes().empty(); }
    const uint8_t* data() const { return Bytes().data(); }
    const uint8_t& operator[](size_t i) const { return Bytes()[i]; }
    const_iterator begin() const { return Bytes().begin(); }
    const_iterator end() const { return Bytes().end(); }
    bool operator==(const RecordedBytes& other) const { return Bytes() == other.Bytes(); }

private:
    static const std::vector<uint8_t>& Empty();
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

class RecordingBuffer : public TBuffer {
public:
    RecordingBuffer(TGraphicsSubSystemRecording& graphics, bool indexBuffer);
    ~RecordingBuffer() override;
    void UploadData(int32_t size, const void* data) override;
    void Bind() override;

    uint32_t GetId() const { return m_id; }
    // The back end went before the buffer: its end touches nothing.
    void Orphan() { m_id = 0; }
    const std::vector<uint8_t>& GetBytes() const { return m_bytes.Bytes(); }
    const RecordedBytes& GetSnapshot() const { return m_bytes; }
    int32_t GetUploadCount() const { return m_uploads; }

private:
    TGraphicsSubSystemRecording& m_graphics;
    uint32_t m_id;
    RecordedBytes m_bytes;
    int32_t m_uploads = 0;
};

class RecordingTexture : public TTexture {
public:
    explicit RecordingTexture(TGraphicsSubSystemRecording& graphics);
    ~RecordingTexture() override;

    void Create(bool nearestMin, bool nearestMag, bool anisotropic, bool compressed, int32_t bytesPerTexel,
                int32_t width, int32_t height) override;
    void CreateFloat(int32_t width, int32_t height) override;
    void Bind(int32_t unit) override;
    void Upload(const void* pixels) override;
    void SetSampling(bool nearest, int32_t wrapMode, float r, float g, float b, float a) override;
    void UploadRect(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels) override;
    void SetMipmapFilter(bool nearestMip) override;
    void GenerateMipmaps() override;
    bool IsValid() override { return m_id != 0; }

    // 0 until created.
    uint32_t GetId() const { return m_id; }
    // The back end went before the texture (a font's atlas kept for the
    // process): it reads as invalid, as after a lost context, so that its
    // owner makes it anew on the next back end, and its end touches nothing.
    void Orphan() { m_id = 0; }
    int32_t GetBytesPerTexel() const { return m_bytesPerTexel; }
    bool IsFloat() const { return m_float; }
    bool IsCompressed() const { return m_compressed; }
    // Row 0 first, as uploaded (the device's bottom row); zeros where
    // nothing was uploaded.
    const std::vector<uint8_t>& GetPixels() const { return Texels(); }
    std::vector<uint8_t>& GetPixels() { return Texels(); }
    const std::vector<float>& GetFloatPixels() const { return m_floatPixels; }
    int32_t GetUploadCount() const { return m_uploads; }

    bool nearestMin = false;
    bool nearestMag = false;
    bool anisotropic = false;
    bool mipmapsGenerated = false;
    bool nearestMipFilter = false;
    int32_t wrapMode = kWrapClampToEdge;
    std::array<float, 4> border{};

private:
    friend class RecordingFramebuffer;
    TGraphicsSubSystemRecording& m_graphics;
    uint32_t m_id = 0;
    int32_t m_bytesPerTexel = 0;
    bool m_float = false;
    bool m_compressed = false;
    int32_t m_uploads = 0;
    // A created texture's zeros are made when first read or written in
    // part: most preallocated texture pages are neither, and a fuzz harness
    // that opens game after game zeroed them for every one.
    mutable bool m_texelsPending = false;
    mutable std::vector<uint8_t> m_pixels;
    std::vector<float> m_floatPixels;

    void Allocate(int32_t bytesPerTexel, int32_t width, int32_t height);
    std::vector<uint8_t>& Texels() const;
};

class RecordingFramebuffer : public TFramebuffer {
public:
    explicit RecordingFramebuffer(TGraphicsSubSystemRecording& graphics) : m_graphics(graphics) {}
    ~RecordingFramebuffer() override;

    bool IsValid() override { return m_id != 0; }
    bool CreateMultisampled(bool nearest, bool depth, int32_t width, int32_t height) override;
    bool Create(bool nearest, bool depth, bool depthStencil, int32_t width, int32_t height,
                bool integerFormat) override;
    void Bind() override;
    void BindColorTexture(int32_t unit) override;
    void BindDepthTexture(int32_t unit) override;
    void BlitTo(TFramebuffer* other) override;
    void GenerateMipmaps() override;
    void ReadPixels(uint8_t* buffer) override;
    void ReadPixelsRect(void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) override;
    TTexture* TakeColorTexture() override;

    uint32_t GetId() const { return m_id; }
    // Null after TakeColorTexture. Its pixels are the target's (RGBA bytes).
    RecordingTexture* GetColorTexture() const { return m_color.get(); }
    bool HasDepth() const { return m_depth; }
    bool HasDepthStencil() const { return m_depthStencil; }
    bool IsMultisampled() const { return m_multisampled; }
    bool IsIntegerFormat() const { return m_integerFormat; }
    // The integer format's pixels: four 32-bit values each.
    std::vector<uint32_t>& GetIntegerPixels() { return m_integerPixels; }
    // Fills the colour with the clear colour (called for the current target).
    void ClearColor(const std::array<float, 4>& color);

private:
    TGraphicsSubSystemRecording& m_graphics;
    uint32_t m_id = 0;
    uint32_t m_depthId = 0;
    std::unique_ptr<RecordingTexture> m_color;
    bool m_depth = false;
    bool m_depthStencil = false;
    bool m_multisampled = false;
    bool m_integerFormat = false;
    std::vector<uint32_t> m_integerPixels;

    void Make(bool nearest, bool depth, int32_t width, int32_t height);
};

class RecordingShader : public TShaderProgram {
public:
    explicit RecordingShader(TGraphicsSubSystemRecording& graphics);
    ~RecordingShader() override;

    bool LoadByName(const char* name) override;
    bool LoadByNameOnFirstUse(const char* name) override;

    // The name it was loaded by (empty for sources compiled directly).
    const std::string& GetLoadedName() const { return m_loadedName; }
    const std::string& GetVertexSource() const { return m_vertex; }
    const std::string& GetFragmentSource() const { return m_fragment; }
    // The declared uniforms and attributes ("name" or "name[size]").
    std::vector<std::string> GetDeclaredUniforms() const;
    std::vector<std::string> GetDeclaredAttributes() const;
    // The value last set, or null when none was set since the program exists.
    const RecordedUniform* FindUniform(const std::string& name) const;
    // By name ("name" or "name[i]" past element 0); one map shared by the
    // draws made while no uniform changed.
    std::shared_ptr<const std::map<std::string, RecordedUniform>> GetUniformValues() const;

protected:
    int32_t CreateProgram(const char* fragment, const char* vertex, const char* geometry,
                          const char* varying) override;
    int32_t QueryUniformLocation(const char* name) override;
    int32_t QueryAttribLocation(const char* name) override;
    void MakeCurrent() override;
    void WriteUniform(int32_t location, TUniformKind kind, int32_t count, const void* values) override;

private:
    struct Declared {
        std::string name;
        int32_t size;     // array elements, 1 for a plain variable
        int32_t location; // of element 0
    };

    TGraphicsSubSystemRecording& m_graphics;
    std::string m_loadedName;
    std::string m_vertex;
    std::string m_fragment;
    std::vector<Declared> m_uniforms;
    std::vector<Declared> m_attributes;
    std::map<int32_t, RecordedUniform> m_values;
    mutable std::shared_ptr<const std::map<std::string, RecordedUniform>> m_valuesByName;

    static int32_t Locate(const std::vector<Declared>& declared, const char* name);
    const Declared* DeclaredAt(int32_t location) const;
};

// The uniforms a draw call saw, by name; draws share them while they stay.
class RecordedUniforms {
public:
    using Map = std::map<std::string, RecordedUniform>;
    using const_iterator = Map::const_iterator;

    RecordedUniforms() = default;
    explicit RecordedUniforms(std::shared_ptr<const Map> values) : m_values(std::move(values)) {}

    const Map& Values() const { return m_values ? *m_values : Empty(); }
    const RecordedUniform& at(const std::string& name) const { return Values().at(name); }
    size_t count(const std::string& name) const { return Values().count(name); }
    const_iterator find(const std::string& name) const { return Values().find(name); }
    const_iterator begin() const { return Values().begin(); }
    const_iterator end() const { return Values().end(); }
    size_t size() const { return Values().size(); }
    bool empty() const { return Values().empty(); }

private:
    static const Map& Empty();
    std::shared_ptr<const Map> m_values;
};

// The state at one draw call.
struct RecordedDraw {
    std::string
        primitive; // "Triangles", "Lines", "LineLoop", "TriangleFan", "IndexedTriangles", "IndexedLines"
    int32_t first = 0;
    int32_t count = 0;
    uint32_t program = 0;
    std::string shaderName; // the current shader's loaded name
    RecordedUniforms uniforms;
    uint32_t vertexBuffer = 0;
    RecordedBytes vertices; // the whole bound vertex buffer
    uint32_t indexBuffer = 0;
    RecordedBytes indices;
    // The enabled attribute arrays with what they point at; componentBytes
    // is 4 for floats and 1 for unsigned bytes.
    std::vector<TVertexAttribute> arrays;
    std::array<uint32_t, 8> textures{}; // the texture on units 0 to 7
    TFramebuffer* target = nullptr;
    std::array<int32_t, 4> blend{}; // source, destination, source alpha, destination alpha
    bool scissorEnabled = false;
    TRect scissor;
    TRect viewport;
    bool depthTest = false;
    bool culling = false;

    // Floats of the vertex data, from a byte offset.
    std::vector<float> VertexFloats(size_t offset = 0) const;
    std::vector<uint32_t> IndexValues() const;
};

class TGraphicsSubSystemRecording : public TGraphicsSubSystem {
public:
    TGraphicsSubSystemRecording();
    ~TGraphicsSubSystemRecording() override;

    TFramebuffer* CreateFramebuffer() override;
    TTexture* CreateTexture() override;
    TShader* CreateShader() override;
    TBuffer* CreateBuffer(bool indexBuffer, bool dynamic, int32_t sizeHint) override;
    int32_t GetMaxTextureSize() override;
    bool Init() override;
    void BeginFrame() override;
    void Present() override;
    bool CanPresentArea() override { return m_areaPresents; }
    bool PresentArea(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void EndFrame() override;

    void SetVertexAttribute(int32_t index, int32_t components, int32_t stride, int32_t offset,
                            int32_t componentBytes) override;
    void SetVertexLayout1(const TVertexAttribute& a) override;
    void SetVertexLayout2(const TVertexAttribute& a, const TVertexAttribute& b) override;
    void SetVertexLayout3(const TVertexAttribute& a, const TVertexAttribute& b,
                          const TVertexAttribute& c) override;

    void DrawTriangles(int32_t first, int32_t count) override;
    void DrawLines(int32_t first, int32_t count) override;
    void DrawLineLoop(int32_t first, int32_t count) override;
    void DrawTriangleFan(int32_t first, int32_t count) override;
    void DrawIndexedTriangles(int32_t first, int32_t count) override;
    void DrawIndexedLines(int32_t first, int32_t count) override;

    void BindBackBuffer() override;
    void UnbindTexture(int32_t unit) override;
    void SetClearColor(float r, float g, float b, float a) override;
    void Clear(bool depth) override;
    void SetBlendMode(int32_t src, int32_t dst, int32_t srcAlpha, int32_t dstAlpha) override;
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer) override;
    void SetBackBufferSize(int32_t width, int32_t height) override;
    void SetScissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    void SetDepthTest(bool enabled) override;
    void SetCulling(bool enabled) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    std::string GetInfoText() override;

    // What a test reads.
    const std::vector<std::string>& GetCalls() const { return m_calls; }
    // Calls whose line starts with the text (a call's name, or name and arguments).
    int32_t CountCalls(const std::string& start) const;
    const std::vector<RecordedDraw>& GetDraws() const { return m_draws; }
    const std::vector<std::string>& GetErrors() const { return m_errors; }
    void ClearLog();
    TStateCache& GetCache() { return m_cache; }
    int32_t GetPresentCount() const { return m_presents; }
    const std::array<int32_t, 4>& GetBlend() const { return m_blend; }
    bool IsScissorEnabled() const { return m_scissorEnabled; }
    const TRect& GetScissor() const { return m_scissor; }
    const TRect& GetViewport() const { return m_viewport; }
    bool IsDepthTestEnabled() const { return m_depthTest; }
    bool IsCullingEnabled() const { return m_culling; }
    uint32_t GetBoundTexture(int32_t unit) const;
    uint32_t GetBoundBuffer(bool indexBuffer) const { return indexBuffer ? m_elementBuffer : m_arrayBuffer; }
    const TVertexArrayState& GetVertexArrays() const { return m_arrays; }
    // RGBA bytes, row 0 at the bottom.
    const std::vector<uint8_t>& GetBackBufferPixels() const { return m_backBuffer; }
    RecordingTexture* FindTexture(uint32_t id) const;
    RecordingBuffer* FindBuffer(uint32_t id) const;

    // Knobs.
    void SetDeviceMaxTextureSize(int32_t size) { m_deviceMaxTextureSize = size; }
    void SetInitResult(bool result) { m_initResult = result; }
    // Whether the window can show a part of the back buffer alone.
    void SetAreaPresents(bool can) { m_areaPresents = can; }
    // Every later compile fails, as a driver's compile error would.
    void SetCompilesFail(bool fail) { m_compilesFail = fail; }

    // For the recording objects.
    uint32_t NewId() { return ++m_lastId; }
    void Record(std::string call) { m_calls.push_back(std::move(call)); }
    void RecordError(std::string error) { m_errors.push_back(std::move(error)); }
    bool CompilesFail() const { return m_compilesFail; }
    void Register(RecordingTexture* texture);
    void Unregister(RecordingTexture* texture);
    void Register(RecordingBuffer* buffer);
    void Unregister(RecordingBuffer* buffer);
    void SelectUnit(int32_t unit);
    void BindTexture(uint32_t id);
    void BindTextureOnUnit(int32_t unit, uint32_t id);
    void BindBuffer(bool indexBuffer, uint32_t id);
    void UseProgram(uint32_t program, const RecordingShader* shader);
    void ForgetProgram(uint32_t program);
    void ForgetTexture(uint32_t id);
    void ForgetBuffer(uint32_t id);

private:
    class Sink;

    TStateCache m_cache;
    TVertexArrayState m_arrays;
    std::array<TVertexAttribute, TVertexArrayState::kArrays> m_pointers{};
    std::vector<std::string> m_calls;
    std::vector<std::string> m_errors;
    std::vector<RecordedDraw> m_draws;
    std::map<uint32_t, RecordingTexture*> m_textures;
    std::map<uint32_t, RecordingBuffer*> m_buffers;
    uint32_t m_lastId = 0;
    int32_t m_activeUnit = 0;
    std::array<uint32_t, 32> m_units{};
    uint32_t m_arrayBuffer = 0;
    uint32_t m_elementBuffer = 0;
    uint32_t m_program = 0;
    const RecordingShader* m_shader = nullptr;
    std::array<int32_t, 4> m_blend{kBlendOne, kBlendZero, kBlendOne, kBlendZero};
    bool m_scissorEnabled = false;
    TRect m_scissor;
    TRect m_viewport;
    bool m_depthTest = false;
    bool m_culling = false;
    std::vector<uint8_t> m_backBuffer;
    int32_t m_presents = 0;
    int32_t m_deviceMaxTextureSize = 8192;
    bool m_initResult = true;
    bool m_areaPresents = false;
    bool m_compilesFail = false;

    void Draw(const char* primitive, int32_t first, int32_t count, bool indexed, bool appliesPending);
};
