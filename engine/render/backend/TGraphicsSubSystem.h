#pragma once

// The one interface between the drawing code and the graphics device. It
// makes the four kinds of device object (render targets, textures, shader
// programs, vertex and index buffers; the caller owns what it gets) and holds
// the device state: vertex layout, draws, blending, scissor, depth, culling,
// viewport, clearing, reading pixels and presenting. TGraphicsSubSystemGL is
// the real back end; the recording one in tests/support serves tests that
// need no pixels.
//
// Sizes and counts are 32-bit; coordinates are pixels of the current target.

#include <array>
#include <cstdint>
#include <string>

class TBuffer;
class TFramebuffer;
class TShader;
class TTexture;
struct SDL_Window;

// One vertex attribute in the bound vertex buffer. Bytes per component: 1
// is an unsigned byte (never normalised), 4 a 32-bit float.
struct TVertexAttribute {
    int32_t index = 0;
    int32_t offset = 0;
    int32_t stride = 0;
    int32_t components = 0;
    int32_t componentBytes = 4;
    bool pending = false;
};

// Blend factor codes of SetBlendMode; every other code means zero.
enum TBlendCode : int32_t {
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusSrcColor = 4,
    kBlendSrcAlpha = 5,
    kBlendOneMinusSrcAlpha = 6,
    kBlendDstAlpha = 7,
    kBlendOneMinusDstAlpha = 8,
    kBlendDstColor = 9,
    kBlendOneMinusDstColor = 10,
    kBlendSrcAlphaSaturate = 11,
};

class TGraphicsSubSystem {
public:
    TGraphicsSubSystem() = default;
    TGraphicsSubSystem(const TGraphicsSubSystem&) = delete;
    TGraphicsSubSystem& operator=(const TGraphicsSubSystem&) = delete;
    virtual ~TGraphicsSubSystem();

    virtual TFramebuffer* CreateFramebuffer() = 0;
    virtual TTexture* CreateTexture() = 0;
    virtual TShader* CreateShader() = 0;
    // The dynamic flag and the size hint are accepted for other back ends.
    virtual TBuffer* CreateBuffer(bool indexBuffer, bool dynamic, int32_t sizeHint) = 0;

    // Null means the window's back buffer.
    TFramebuffer* GetRenderTarget() const { return m_renderTarget; }
    // The device's limit, or the override when one is set (tests force small
    // limits to reach the tiling paths).
    virtual int32_t GetMaxTextureSize() = 0;
    void SetMaxTextureSizeOverride(int32_t size) { m_maxTextureSizeOverride = size; }
    virtual std::string GetShaderPrefix() { return std::string(); }

    // Needs the window's context to be current; false (logged) when the
    // device cannot serve.
    virtual bool Init() = 0;
    virtual void BeginFrame() {}
    virtual void Present() = 0;
    // Shows one rectangle of the back buffer (bottom-left window
    // coordinates) in the window, leaving the rest of what it shows; false,
    // and nothing shown, where the window cannot.
    virtual bool CanPresentArea() { return false; }
    // A frame of a few small areas: a backend that hands long frames' draws
    // to the driver in groups keeps them for the present, where the driver
    // draws them in one go.
    virtual void SetFewDraws(bool) {}
    virtual bool PresentArea(int32_t, int32_t, int32_t, int32_t) { return false; }
    virtual void EndFrame() {}

    // Recorded now, applied by the next DrawTriangles or DrawIndexedTriangles;
    // only indexes 0 to 6 exist.
    virtual void SetVertexAttribute(int32_t index, int32_t components, int32_t stride, int32_t offset,
                                    int32_t componentBytes) = 0;
    // Enable arrays 0 to N − 1, disable the rest, then point each descriptor
    // at the bound vertex buffer.
    virtual void SetVertexLayout1(const TVertexAttribute& a) = 0;
    virtual void SetVertexLayout2(const TVertexAttribute& a, const TVertexAttribute& b) = 0;
    virtual void SetVertexLayout3(const TVertexAttribute& a, const TVertexAttribute& b,
                                  const TVertexAttribute& c) = 0;

    virtual void DrawTriangles(int32_t first, int32_t count) = 0;
    virtual void DrawLines(int32_t first, int32_t count) = 0;
    virtual void DrawLineLoop(int32_t first, int32_t count) = 0;
    virtual void DrawTriangleFan(int32_t first, int32_t count) = 0;
    // 32-bit unsigned indices from the bound index buffer.
    virtual void DrawIndexedTriangles(int32_t first, int32_t count) = 0;
    virtual void DrawIndexedLines(int32_t first, int32_t count) = 0;

    virtual void BindBackBuffer() = 0;
    void BindVertexBuffer(TBuffer* buffer);
    void BindIndexBuffer(TBuffer* buffer);
    virtual void UnbindTexture(int32_t unit) = 0;
    virtual void SetClearColor(float r, float g, float b, float a) = 0;
    virtual void Clear(bool depth) = 0;
    // When srcAlpha is 0 the colour factors apply to alpha too and dstAlpha
    // is ignored.
    virtual void SetBlendMode(int32_t src, int32_t dst, int32_t srcAlpha, int32_t dstAlpha) = 0;
    // RGB, 3 bytes a pixel, rows bottom-up, of the current target.
    virtual bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* buffer) = 0;
    virtual void SetBackBufferSize(int32_t width, int32_t height);
    virtual void SetScissor(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void DisableScissor() = 0;
    virtual void SetDepthTest(bool enabled) = 0;
    // Front faces are clockwise.
    virtual void SetCulling(bool enabled) = 0;
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Vendor, renderer, version and shading-language version.
    virtual std::string GetInfoText() = 0;

    // The last clear colour and blend factors set, so that a pass with its
    // own can put the caller's back.
    const std::array<float, 4>& GetClearColor() const { return m_clearColor; }
    const std::array<int32_t, 4>& GetBlendMode() const { return m_blendMode; }

    int32_t GetBackBufferWidth() const { return m_backBufferWidth; }
    int32_t GetBackBufferHeight() const { return m_backBufferHeight; }
    // Orientation of render targets and clip space; all false for OpenGL.
    bool UpsideDown() const { return m_upsideDown; }
    bool IsFlipY() const { return m_flipY; }
    bool IsHalfPixel() const { return m_halfPixel; }

    // Start-up hands over its window; Present swaps it, and does nothing
    // while there is none.
    void SetWindow(SDL_Window* window) { m_window = window; }
    SDL_Window* GetWindow() const { return m_window; }

    // For the render targets' own Bind and destructor.
    void SetRenderTarget(TFramebuffer* target) { m_renderTarget = target; }

protected:
    int32_t m_backBufferWidth = 0;
    int32_t m_backBufferHeight = 0;
    bool m_upsideDown = false;
    bool m_flipY = false;
    bool m_halfPixel = false;
    TFramebuffer* m_renderTarget = nullptr;
    SDL_Window* m_window = nullptr;
    int32_t m_maxTextureSizeOverride = 0;
    std::array<float, 4> m_clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<int32_t, 4> m_blendMode{kBlendOne, kBlendZero, 0, 0};
};

// The one back end every drawing subsystem uses; start-up sets it. Not owned
// here: whoever sets it deletes it.
TGraphicsSubSystem* GetGraphicsSubSystem();
// Replacing a back end (by another or by none) first runs the release hooks
// while the old one still exists, so set the new one before deleting the old.
void SetGraphicsSubSystem(TGraphicsSubSystem* graphics);
// Libraries above the renderer that keep objects made on the back end (the
// text vertex ring, the skins' shaders) release them through a hook, added
// when they make the first such object; adding a hook twice keeps one.
void AddGraphicsReleaseHook(void (*hook)());
