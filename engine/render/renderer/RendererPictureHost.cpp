/*
 * Connects pictures to the renderer: sprite creation, cache lookups and draws go through
 * m_renderer, and new sprites come back as shared pointers. Pixels are uploaded at once by
 * MakeSprite or handed to a deferred upload by QueueScaledSprite, while SpriteFromFramebuffer
 * wraps a render target instead. Use counts are kept apart from the shared pointers: when the last
 * use goes, the sprite is released in the renderer even if pointers to it remain. Draws take a
 * plain reference and recover the shared pointer from it, so a sprite must already be owned by
 * one.
 */
#include "render/renderer/RendererPictureHost.h"

#include "render/backend/TFramebuffer.h"
#include "render/backend/TTexture.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/TTexturePage.h"

#include <cstring>
#include <vector>

namespace {

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Looks at the first part only; a sprite without parts gives null.
TTexture* FirstPageTexture(const TSpriteHandle& sprite) {
    return sprite.parts.empty() ? nullptr : PageTextureOf(*sprite.parts.front());
}

} // namespace

TPixelPool* TRendererPictureHost::MainPixelPool() {
    return &m_renderer.SharedPictureBuffer();
}

void TRendererPictureHost::PixelLayout(bool& rgbOrder, bool& bottomUp) {
    m_renderer.PixelLayout(rgbOrder, bottomUp);
}

TPicturePreloadQueue* TRendererPictureHost::PictureRegistry() {
    return m_renderer.PictureRegistry();
}

// Hands the stride on to the renderer, so rows with gaps need no packing here, unlike in
// QueueScaledSprite.
TSpritePtr TRendererPictureHost::MakeSprite(const uint8_t* pixels, int32_t width, int32_t height,
                                            int32_t bytesPerPixel, int32_t stride, bool noTrim) {
    TSpriteRef sprite;
    if (!m_renderer.UploadSprite(sprite, pixels, width, height, bytesPerPixel, stride, noTrim)) {
        // The failed sprite may hold parts of pages placed before the failure.
        m_renderer.ReleaseSprite(sprite);
        return nullptr;
    }
    return sprite;
}

TSpritePtr TRendererPictureHost::QueueScaledSprite(const uint8_t* pixels, int32_t width, int32_t height,
                                                   int32_t bytesPerPixel, float scale, int32_t stride) {
    // The deferred upload takes rows without gaps.
    std::vector<uint8_t> packed;
    const int32_t rowBytes = width * bytesPerPixel;
    // Copies only when the rows are not already tight. With a width of 3, 4 bytes a pixel and a
    // stride of 16, rowBytes is 12: row 2 is read at byte 32 and written at byte 24. A negative
    // stride differs too, and reads the rows backwards from pixels.
    if (pixels != nullptr && stride != rowBytes && height > 0 && rowBytes > 0) {
        packed.resize(size_t(rowBytes) * size_t(height));
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(&packed[size_t(y) * size_t(rowBytes)], pixels + int64_t(y) * stride,
                        size_t(rowBytes));
        // From here pixels points into packed, which is freed when this function returns, so the
        // pointer must not be kept beyond the call below.
        pixels = packed.data();
    }
    TSpriteRef sprite;
    if (!m_renderer.QueueSpriteUpload(sprite, pixels, width, height, bytesPerPixel, scale)) return nullptr;
    return sprite;
}

// Makes a sprite of one part that covers the whole target: for 640 × 480, both right edges are 640
// and both bottom edges 480. The part refers to the target itself, no pixels are read, and the
// size is taken once, so a later resize of the target does not reach the sprite.
TSpritePtr TRendererPictureHost::SpriteFromFramebuffer(TFramebuffer* target) {
    if (target == nullptr) return nullptr;
    auto sprite = std::make_shared<TSpriteHandle>();
    sprite->width = target->GetWidth();
    sprite->height = target->GetHeight();
    TSpritePartHandle part;
    part.srcRight = part.pageRight = sprite->width;
    part.srcBottom = part.pageBottom = sprite->height;
    part.framebuffer = target;
    sprite->AddPart(part);
    return sprite;
}

TSpritePtr TRendererPictureHost::FindSprite(const std::string& key) {
    return m_renderer.SpriteCache().Find(key);
}

void TRendererPictureHost::AddSprite(const std::string& key, const TSpritePtr& sprite) {
    m_renderer.SpriteCache().Add(key, sprite);
}

void TRendererPictureHost::AddUse(TSpriteHandle& sprite) {
    sprite.AddUse();
}

void TRendererPictureHost::ReleaseUse(TSpriteHandle& sprite) {
    sprite.ReleaseUse();
    // The last use of a sprite the cache does not hold (one made while its
    // key was cached already, or removed from the cache while shown): nobody
    // else will give its page space back.
    if (sprite.GetUseCount() > 0) return;
    // A shared pointer of its own keeps the handle alive while its page space is given back.
    TSpriteRef released = sprite.shared_from_this();
    m_renderer.ReleaseSprite(released);
}

void TRendererPictureHost::GetSpriteSize(const TSpriteHandle& sprite, int32_t& width, int32_t& height) {
    width = sprite.width;
    height = sprite.height;
}

int32_t TRendererPictureHost::GetSpriteBytes(const TSpriteHandle& sprite) {
    return sprite.GetByteSize();
}

// The sprite takes ownership of mask and frees the one it had, so the caller must not delete it
// afterwards; null removes the mask.
void TRendererPictureHost::SetSpriteMask(TSpriteHandle& sprite, uint8_t* mask, int32_t rowBytes) {
    sprite.hitMask.reset(mask);
    sprite.hitMaskRowBytes = rowBytes;
}

// The mask pointer is borrowed from the sprite: it ends with the sprite or with the next
// SetSpriteMask.
TSpriteMask TRendererPictureHost::GetSpriteMask(const TSpriteHandle& sprite) {
    return TSpriteMask{sprite.hitMask.get(), sprite.hitMaskRowBytes, sprite.width, sprite.height};
}

// The filter is set on the texture of the first part's page, so it also applies to whatever else
// is drawn from that page. SetSampling gets the flag negated.
void TRendererPictureHost::SetSpriteLinearFilter(TSpriteHandle& sprite, bool linear) {
    TTexture* texture = FirstPageTexture(sprite);
    if (texture != nullptr) texture->SetSampling(!linear, kWrapClampToEdge, 0, 0, 0, 0);
}

TShaderPictureTexture TRendererPictureHost::GetSpriteTexture(const TSpriteHandle& sprite) {
    if (sprite.parts.empty()) return {};
    const TSpritePartHandle& first = *sprite.parts.front();
    // A negative pageIndex marks a part that lies on no page, so its framebuffer is answered. At
    // most one of the two pointers is set, and neither for a sprite without parts.
    if (first.pageIndex < 0) return TShaderPictureTexture{first.framebuffer, nullptr};
    return TShaderPictureTexture{nullptr, FirstPageTexture(sprite)};
}

// A picture's colour -1 (its own colours) reaches the renderer as white,
// which tints nothing.
void TRendererPictureHost::DrawSpriteScaled(TSpriteHandle& sprite, const TSpriteDrawScaled& draw) {
    // As unsigned, -1 becomes 0xFFFFFFFF, whose three colour bytes are 255 each. A draw without a
    // matrix gets the identity.
    m_renderer.DrawSpriteScaled(sprite.shared_from_this(), draw.matrix != nullptr ? draw.matrix : kIdentity,
                                draw.mirrored, uint32_t(draw.colour), draw.shader, draw.x, draw.y,
                                draw.mirrorWidth, draw.scale, draw.alpha, draw.blend);
}

void TRendererPictureHost::DrawSprite(TSpriteHandle& sprite, const TSpriteDrawRect& draw) {
    // The source rectangle is cut to whole pixels, so 10.9 becomes 10, while the destination keeps
    // its fractions.
    const TRect source(int32_t(draw.srcX), int32_t(draw.srcY), int32_t(draw.srcWidth),
                       int32_t(draw.srcHeight));
    const TRectF dest{draw.dstX, draw.dstY, draw.dstWidth, draw.dstHeight};
    m_renderer.DrawSprite(sprite.shared_from_this(), kIdentity, source, dest, draw.mirrored, draw.alpha,
                          uint32_t(draw.colour), nullptr, draw.blend);
}

void TRendererPictureHost::DrawSpriteMatrix4(TSpriteHandle& sprite, const TSpriteDrawMatrix4& draw) {
    // The matrix is passed on as given; there is no identity to fall back on as in
    // DrawSpriteScaled.
    m_renderer.DrawSpriteMatrix4(sprite.shared_from_this(), draw.matrix, draw.mirrored, uint32_t(draw.colour), draw.x,
                                 draw.y, draw.mirrorWidth, draw.alpha, draw.blend);
}
