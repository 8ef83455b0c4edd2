#pragma once

// A 2D texture: RGB or RGBA bytes, RGBA floats, or DXT5 blocks. Empty until
// Create or CreateFloat.

#include <cstdint>

// Wrap modes of SetSampling; any other value clamps to the edge.
enum TWrapMode : int32_t {
    kWrapClampToBorder = 0,
    kWrapClampToEdge = 1,
    kWrapRepeat = 2,
};

class TTexture {
public:
    TTexture() = default;
    TTexture(const TTexture&) = delete;
    TTexture& operator=(const TTexture&) = delete;
    virtual ~TTexture();

    // bytesPerTexel 4 is RGBA, anything else RGB. Anisotropic filtering
    // replaces both filters by trilinear. A compressed texture gets its
    // storage from the first UploadRect.
    virtual void Create(bool nearestMin, bool nearestMag, bool anisotropic, bool compressed,
                        int32_t bytesPerTexel, int32_t width, int32_t height) = 0;
    virtual void CreateFloat(int32_t width, int32_t height) = 0;
    virtual void Bind(int32_t unit) = 0;
    // The whole image, width × height texels.
    virtual void Upload(const void* pixels) = 0;
    virtual void SetSampling(bool nearest, int32_t wrapMode, float r, float g, float b, float a) = 0;
    // Compressed: the whole level as DXT5 of width × height bytes (x and y
    // unused).
    virtual void UploadRect(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels) = 0;
    virtual void SetMipmapFilter(bool nearestMip) = 0;
    virtual void GenerateMipmaps() = 0;
    virtual bool IsValid() = 0;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

protected:
    int32_t m_width = 0;
    int32_t m_height = 0;
};
