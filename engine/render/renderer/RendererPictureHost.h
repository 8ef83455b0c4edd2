#pragma once

// The renderer as the picture classes see it. The renderer keeps its own
// operations free of virtual calls and of the picture classes' drawing
// records; this adapter translates between the two and is what the
// renderer registers as the picture host while it lives.

#include "render/pictures/TPictureHost.h"

class TRenderer;

class TRendererPictureHost : public TPictureHost {
public:
    explicit TRendererPictureHost(TRenderer& renderer) : m_renderer(renderer) {}

    TPixelPool* MainPixelPool() override;
    void PixelLayout(bool& rgbOrder, bool& bottomUp) override;
    TPicturePreloadQueue* PictureRegistry() override;

    TSpritePtr MakeSprite(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                          int32_t stride, bool noTrim) override;
    TSpritePtr QueueScaledSprite(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                                 float scale, int32_t stride) override;
    TSpritePtr SpriteFromFramebuffer(TFramebuffer* target) override;

    TSpritePtr FindSprite(const std::string& key) override;
    void AddSprite(const std::string& key, const TSpritePtr& sprite) override;
    void AddUse(TSpriteHandle& sprite) override;
    void ReleaseUse(TSpriteHandle& sprite) override;

    void GetSpriteSize(const TSpriteHandle& sprite, int32_t& width, int32_t& height) override;
    int32_t GetSpriteBytes(const TSpriteHandle& sprite) override;
    void SetSpriteMask(TSpriteHandle& sprite, uint8_t* mask, int32_t rowBytes) override;
    TSpriteMask GetSpriteMask(const TSpriteHandle& sprite) override;
    void SetSpriteLinearFilter(TSpriteHandle& sprite, bool linear) override;
    TShaderPictureTexture GetSpriteTexture(const TSpriteHandle& sprite) override;

    void DrawSpriteScaled(TSpriteHandle& sprite, const TSpriteDrawScaled& draw) override;
    void DrawSprite(TSpriteHandle& sprite, const TSpriteDrawRect& draw) override;
    void DrawSpriteMatrix4(TSpriteHandle& sprite, const TSpriteDrawMatrix4& draw) override;

private:
    TRenderer& m_renderer;
};
