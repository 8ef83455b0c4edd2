/*
 * The OpenGL form of a texture: it owns one texture name and remembers the format that later
 * uploads must match.
 */
#pragma once

#include "render/backend/TTexture.h"

class TTextureGL : public TTexture {
public:
    TTextureGL() = default;
    // Takes over a texture the device made elsewhere (a render target's colour).
    TTextureGL(int32_t name, int32_t width, int32_t height, int32_t bytesPerTexel);
    ~TTextureGL() override;

    void Create(bool nearestMin, bool nearestMag, bool anisotropic, bool compressed, int32_t bytesPerTexel,
                int32_t width, int32_t height) override;
    void CreateFloat(int32_t width, int32_t height) override;
    void Bind(int32_t unit) override;
    void Upload(const void* pixels) override;
    void SetSampling(bool nearest, int32_t wrapMode, float r, float g, float b, float a) override;
    void UploadRect(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels) override;
    void SetMipmapFilter(bool nearestMip) override;
    void GenerateMipmaps() override;
    // Tests the name alone: a compressed texture already counts as valid before its first
    // UploadRect has given it storage.
    bool IsValid() override { return m_name != -1; }

    int32_t GetName() const { return m_name; }

private:
    // -1 until a texture is created or taken over; the destructor deletes any other value.
    int32_t m_name = -1;
    int32_t m_bytesPerTexel = 0;
    // Set by CreateFloat, and makes Upload read floats.
    bool m_float = false;
    bool m_compressed = false;
};
