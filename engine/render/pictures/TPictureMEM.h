#pragma once

// A sprite value with decoded pixels: a tightly packed buffer of 3 or 4
// bytes a pixel (rows follow each other without gaps), in the channel and
// row order the renderer asks for. The pixels are the picture's own array,
// or lie in a TPixelPool that the picture does not own. Colours exchanged as
// one integer are 0x00BBGGRR.

#include "data/store/TSprite.h"

#include <cstdint>

struct TPixelPool;

class TPictureMEM : public TSprite {
public:
    TPictureMEM() = default;
    TPictureMEM(const TPictureMEM&) = delete;
    TPictureMEM& operator=(const TPictureMEM&) = delete;
    ~TPictureMEM() override;

    // A buffer for the sprite size (each side at most 100000, the total
    // capped), taken from the pool when one is set; logs and answers false
    // otherwise. The layout flags follow the renderer's.
    bool Allocate(bool hasAlpha);
    // Adopts a buffer: owned when no pool is set, else the pool's.
    void SetPixels(uint8_t* buffer, int32_t width, int32_t height, bool hasAlpha, bool rgbOrder,
                   bool bottomUp);
    // The pool of the next allocation; null for a private array.
    void SetPixelData(TPixelPool* pool) { m_pool = pool; }
    TPixelPool* GetPixelPool() const { return m_pool; }
    uint8_t* GetPixelData() const { return m_pixels; }
    void FreePixels();
    // Makes pooled pixels the picture's own copy, so that the next use of the
    // pool cannot overwrite them; false when the copy cannot be had.
    bool DetachFromPool();

    // Row y counted from the top; null without pixels or outside.
    uint8_t* GetRow(int32_t y) const;
    // One pixel at p in the picture's channel order (alpha only with 4
    // bytes); both answer the next pixel.
    uint8_t* ReadPixel(uint8_t* p, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) const;
    // Inline: decoders write every pixel through it.
    uint8_t* WritePixel(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const {
        p[0] = m_rgbOrder ? r : b;
        p[1] = g;
        p[2] = m_rgbOrder ? b : r;
        if (m_bytesPerPixel == 4) p[3] = a;
        return p + m_bytesPerPixel;
    }
    // White outside or without pixels; a factor below 1 darkens.
    uint32_t GetPixel(const wxPoint& point, float factor) const;
    // One bit a 4 × 4 block, set where the block's top-left pixel has alpha
    // 126 or less; the caller owns the mask (array). 4 bytes a pixel only.
    bool BuildHitMask(uint8_t*& mask, int32_t& rowBytes) const;

    int32_t GetPixelWidth() const { return m_pixelWidth; }
    int32_t GetPixelHeight() const { return m_pixelHeight; }
    int32_t GetBytesPerPixel() const { return m_bytesPerPixel; }
    int32_t GetStride() const { return m_stride; }
    bool IsBottomUp() const { return m_bottomUp; }
    bool IsRgbOrder() const { return m_rgbOrder; }
    bool GetPremultiply() const { return m_premultiply; }
    void SetPremultiply(bool on) { m_premultiply = on; }
    // The scale an SVG picture is rasterised at; 1 for plain pixel buffers.
    virtual float GetRasterScale() const { return 1.0f; }

protected:
    // The size the pixels were allocated for; the sprite size may differ.
    void SetPixelLayout(int32_t width, int32_t height, int32_t bytesPerPixel);
    void ForgetPixels() { m_pixels = nullptr; }
    // Logs the size warning for this picture's path.
    void LogInvalidSize() const;
    bool AllocateBytes(int64_t bytes);

    TPixelPool* m_pool = nullptr;
    uint8_t* m_pixels = nullptr;
    int32_t m_pixelWidth = 0;
    int32_t m_pixelHeight = 0;
    uint8_t m_bytesPerPixel = 0;
    int32_t m_stride = 0;
    bool m_premultiply = true;
    bool m_bottomUp = false;
    bool m_rgbOrder = true;

    friend bool ScalePicture(TPictureMEM& dst, const TPictureMEM& src, wxSize size, int32_t channelOrder,
                             bool bottomUp);
};

// dst becomes a copy of src at size (each side at least 1), in src's channel
// order, marked bottom-up as asked; the channel-order argument is not used.
bool ScalePicture(TPictureMEM& dst, const TPictureMEM& src, wxSize size, int32_t channelOrder, bool bottomUp);

// Channel × alpha / 255, truncated, over count four-byte pixels.
void PremultiplyPixels(uint8_t* pixels, int64_t count);
