#pragma once

// The OpenGL back end (OpenGL 2.0 and up, entry points through GLEW). Its
// state changes go through one process-wide cache, so the device never sees
// a program, buffer, unit or unit-0 texture it has already. Main thread only:
// the thread that owns the context.

#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TVertexArrayState.h"

class TGraphicsSubSystemGL : public TGraphicsSubSystem {
public:
    TFramebuffer* CreateFramebuffer() override;
    TTexture* CreateTexture() override;
    TShader* CreateShader() override;
    TBuffer* CreateBuffer(bool indexBuffer, bool dynamic, int32_t sizeHint) override;
    int32_t GetMaxTextureSize() override;
    bool Init() override;
    void Present() override;
    // Through GLX_MESA_copy_sub_buffer, where the current context is GLX's
    // and has it.
    bool CanPresentArea() override;
    bool PresentArea(int32_t x, int32_t y, int32_t width, int32_t height) override;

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
    void SetScissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DisableScissor() override;
    void SetDepthTest(bool enabled) override;
    void SetCulling(bool enabled) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    std::string GetInfoText() override;

    // After each group of this many draws, hands the group to the driver
    // (0, the default: the draws wait for the frame's present or for a read
    // of their target). A software rasteriser draws none of a target's
    // binned draws until they are handed over, so a frame of hundreds of
    // small draws was drawn only after its last one had been binned; handed
    // over in groups, the rasteriser's threads draw the first groups while
    // the main thread bins the rest.
    void SetDrawsPerFlush(int32_t draws);
    void SetFewDraws(bool few) override { m_fewDraws = few; }

private:
    TVertexArrayState m_arrays;
    int32_t m_drawsPerFlush = 0;
    int32_t m_drawsSinceFlush = 0;
    bool m_fewDraws = false;

    void CountDraw();
};

// The OpenGL factor of a blend code (GL_ZERO for every unknown code).
uint32_t GLBlendFactor(int32_t code);
