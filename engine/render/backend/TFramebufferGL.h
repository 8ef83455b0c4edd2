#pragma once

#include "render/backend/TFramebuffer.h"

class TGraphicsSubSystem;

class TFramebufferGL : public TFramebuffer {
public:
    explicit TFramebufferGL(TGraphicsSubSystem& graphics) : m_graphics(graphics) {}
    // Stops being the current target first: the device falls back to the
    // window when a bound framebuffer is deleted.
    ~TFramebufferGL() override;

    bool IsValid() override { return m_framebuffer != -1; }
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

    int32_t GetFramebufferName() const { return m_framebuffer; }
    int32_t GetColorTextureName() const { return m_colorTexture; }
    int32_t GetDepthTextureName() const { return m_depthTexture; }
    int32_t GetDepthStencilTextureName() const { return m_depthStencilTexture; }

private:
    TGraphicsSubSystem& m_graphics;
    int32_t m_framebuffer = -1;
    int32_t m_colorTexture = -1;
    int32_t m_depthTexture = -1;
    int32_t m_depthStencilTexture = -1;
    bool m_integerFormat = false;

    void DeleteObjects();
    int32_t MakeDepthTexture(uint32_t internalFormat, uint32_t format, uint32_t type);
    // Reads from this target whatever is bound for drawing, and restores
    // the read binding afterwards.
    void ReadRect(void* buffer, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format,
                  uint32_t type);
};
