#pragma once

// A render target: a colour texture with an optional depth or depth-stencil
// attachment. Empty until Create or CreateMultisampled.

#include <cstdint>

class TTexture;

class TFramebuffer {
public:
    TFramebuffer() = default;
    TFramebuffer(const TFramebuffer&) = delete;
    TFramebuffer& operator=(const TFramebuffer&) = delete;
    virtual ~TFramebuffer();

    virtual bool IsValid() = 0;
    // Four samples; may be called again to resize. False (logged) when the
    // device cannot complete the target.
    virtual bool CreateMultisampled(bool nearest, bool depth, int32_t width, int32_t height) = 0;
    // Once, on a fresh target. Depth-stencil wins over depth; the integer
    // format holds four 32-bit unsigned integers per pixel. The target is
    // not made current. False (logged) when the device cannot complete it.
    virtual bool Create(bool nearest, bool depth, bool depthStencil, int32_t width, int32_t height,
                        bool integerFormat) = 0;
    // Makes this the current target; the viewport becomes its whole size.
    virtual void Bind() = 0;
    virtual void BindColorTexture(int32_t unit) = 0;
    virtual void BindDepthTexture(int32_t unit) = 0;
    // Copies the colour of the whole target into other (resolves multisampling).
    virtual void BlitTo(TFramebuffer* other) = 0;
    virtual void GenerateMipmaps() = 0;
    // RGBA bytes, rows bottom-up.
    virtual void ReadPixels(uint8_t* buffer) = 0;
    // RGBA bytes, or RGBA 32-bit unsigned integers in the integer format.
    virtual void ReadPixelsRect(void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Hands the colour texture over to a new texture object the caller owns;
    // the target no longer deletes it.
    virtual TTexture* TakeColorTexture() = 0;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

protected:
    int32_t m_width = 0;
    int32_t m_height = 0;
};
