#pragma once

// What the picture classes ask of the 2D renderer: its pixel pool and pixel
// layout, its preload queue, its sprite cache, the GPU sprites made from
// pixels (TSpriteHandle) and their drawing. The renderer registers its
// adapter (TRendererPictureHost) for its lifetime; with none registered
// pictures still read and decode (into arrays of their own) but make no
// sprites and draw nothing. Tests of the pictures alone register a host
// that keeps sprites in memory.
//
// Sprites are reached only through these operations, so the picture classes
// need no more of a sprite handle than its name.

#include "render/backend/TShaderPicture.h"

#include <cstdint>
#include <memory>
#include <string>

class TFramebuffer;
class TPicturePreloadQueue;
class TShader;
class TSpriteHandle;
struct TPixelPool;
class TRect;

using TSpritePtr = std::shared_ptr<TSpriteHandle>;

// One scaled draw of a whole sprite (the renderer's DrawSpriteScaled).
struct TSpriteDrawScaled {
    const float* matrix = nullptr; // 3 × 3, column-major
    bool mirrored = false;
    int32_t colour = -1; // 0x00BBGGRR, -1 the picture's own
    TShader* shader = nullptr;
    float x = 0, y = 0;
    float mirrorWidth = 0; // the axis of a mirrored draw
    float scale = 1;
    float alpha = 1;
    bool blend = false;
};

// One draw of a sprite's first part through a 4 × 4 matrix (the renderer's
// DrawSpriteMatrix4).
struct TSpriteDrawMatrix4 {
    const float* matrix = nullptr; // 4 × 4, column-major
    bool mirrored = false;
    int32_t colour = -1;
    float x = 0, y = 0;
    float mirrorWidth = 0;
    float alpha = 1;
    bool blend = false;
};

// One draw of a source rectangle into a destination (the renderer's DrawSprite).
struct TSpriteDrawRect {
    float srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    float dstX = 0, dstY = 0, dstWidth = 0, dstHeight = 0;
    bool mirrored = false;
    int32_t colour = -1;
    float alpha = 1;
    bool blend = false;
};

// A sprite's hit mask: one bit a 4 × 4 block (see TPictureMEM::BuildHitMask).
struct TSpriteMask {
    const uint8_t* bits = nullptr;
    int32_t rowBytes = 0;
    int32_t width = 0; // the picture's size
    int32_t height = 0;
};

class TPictureHost {
public:
    virtual ~TPictureHost() = default;

    // Pixels decoded on the main thread go here.
    virtual TPixelPool* MainPixelPool() = 0;
    virtual void PixelLayout(bool& rgbOrder, bool& bottomUp) = 0;
    // Null when the renderer runs no preloader.
    virtual TPicturePreloadQueue* PictureRegistry() = 0;

    // A sprite from pixels, uploaded at once; null when it cannot be made.
    virtual TSpritePtr MakeSprite(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                                  int32_t stride, bool noTrim) = 0;
    // A sprite of the picture's size now, its pixels copied and uploaded
    // scaled later.
    virtual TSpritePtr QueueScaledSprite(const uint8_t* pixels, int32_t width, int32_t height,
                                         int32_t bytesPerPixel, float scale, int32_t stride) = 0;
    // One part covering the whole target, drawn from the target itself.
    virtual TSpritePtr SpriteFromFramebuffer(TFramebuffer* target) = 0;

    // The sprite cache.
    virtual TSpritePtr FindSprite(const std::string& key) = 0;
    virtual void AddSprite(const std::string& key, const TSpritePtr& sprite) = 0;
    virtual void AddUse(TSpriteHandle& sprite) = 0;
    virtual void ReleaseUse(TSpriteHandle& sprite) = 0;

    // The sprite handle's own fields.
    virtual void GetSpriteSize(const TSpriteHandle& sprite, int32_t& width, int32_t& height) = 0;
    virtual int32_t GetSpriteBytes(const TSpriteHandle& sprite) = 0;
    // Takes the mask (an array) over.
    virtual void SetSpriteMask(TSpriteHandle& sprite, uint8_t* mask, int32_t rowBytes) = 0;
    virtual TSpriteMask GetSpriteMask(const TSpriteHandle& sprite) = 0;
    // The filtering of its first texture page.
    virtual void SetSpriteLinearFilter(TSpriteHandle& sprite, bool linear) = 0;
    // What a shader binds for the sprite: its first part's texture or target.
    virtual TShaderPictureTexture GetSpriteTexture(const TSpriteHandle& sprite) = 0;

    virtual void DrawSpriteScaled(TSpriteHandle& sprite, const TSpriteDrawScaled& draw) = 0;
    virtual void DrawSprite(TSpriteHandle& sprite, const TSpriteDrawRect& draw) = 0;
    virtual void DrawSpriteMatrix4(TSpriteHandle& sprite, const TSpriteDrawMatrix4& draw) = 0;
};

// The registered renderer, or null.
TPictureHost* GetPictureHost();
void SetPictureHost(TPictureHost* host);
