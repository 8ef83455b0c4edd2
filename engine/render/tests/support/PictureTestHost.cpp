/*
 * Serves sprites to the picture code from plain memory records instead of a GPU. Creation calls
 * fill a TestSprite and pass it through Wrap, which hides it behind a TSpriteHandle pointer; the
 * later queries cast that pointer back with Of. A handle that was not made by Wrap must therefore
 * never reach these methods.
 */
#include "PictureTestHost.h"

#include "render/pictures/TPicturePreloadQueue.h"

PictureTestHost::PictureTestHost(int32_t threads, int64_t poolSize) {
    // Without threads m_queue stays null, and PictureRegistry then answers null too.
    if (threads <= 0) return;
    m_queue = std::make_unique<TPicturePreloadQueue>();
    m_queue->StartThreads(threads, poolSize);
}

PictureTestHost::~PictureTestHost() {
    // The queue goes first, while this host is still registered and its pool and cache still
    // exist.
    m_queue.reset();
    // Another host may have been installed since; that one stays registered.
    if (GetPictureHost() == this) SetPictureHost(nullptr);
}

// The returned pointer shares ownership of the TestSprite but points at it under the handle type.
// The raw address is taken first because the move may empty the argument.
TSpritePtr PictureTestHost::Wrap(std::shared_ptr<TestSprite> sprite) {
    TestSprite* record = sprite.get();
    return TSpritePtr(std::move(sprite), reinterpret_cast<TSpriteHandle*>(record));
}

TSpritePtr PictureTestHost::MakeSprite(const uint8_t* pixels, int32_t width, int32_t height,
                                       int32_t bytesPerPixel, int32_t stride, bool noTrim) {
    if (failSprites) return nullptr;
    auto sprite = std::make_shared<TestSprite>();
    sprite->width = width;
    sprite->height = height;
    sprite->bytesPerPixel = bytesPerPixel;
    sprite->noTrim = noTrim;
    // Drops the padding between rows. With width 2, 3 bytes per pixel and stride 8, rows start at
    // bytes 0 and 8 and give 6 bytes each. The 64-bit products keep large pictures from
    // overflowing.
    for (int32_t y = 0; y < height; ++y)
        sprite->pixels.insert(sprite->pixels.end(), pixels + int64_t(y) * stride,
                              pixels + int64_t(y) * stride + int64_t(width) * bytesPerPixel);
    ++madeSprites;
    return Wrap(std::move(sprite));
}

// Keeps the pixels unscaled and notes the factor. Going through MakeSprite means failSprites and
// madeSprites apply here as well.
TSpritePtr PictureTestHost::QueueScaledSprite(const uint8_t* pixels, int32_t width, int32_t height,
                                              int32_t bytesPerPixel, float scale, int32_t stride) {
    TSpritePtr sprite = MakeSprite(pixels, width, height, bytesPerPixel, stride, false);
    if (sprite) Sprite(sprite).scale = scale;
    return sprite;
}

TSpritePtr PictureTestHost::SpriteFromFramebuffer(TFramebuffer* target) {
    auto sprite = std::make_shared<TestSprite>();
    sprite->framebuffer = target;
    sprite->width = 16;
    sprite->height = 8;
    return Wrap(std::move(sprite));
}

TSpritePtr PictureTestHost::FindSprite(const std::string& key) {
    auto found = cache.find(key);
    return found != cache.end() ? found->second : nullptr;
}

void PictureTestHost::GetSpriteSize(const TSpriteHandle& sprite, int32_t& width, int32_t& height) {
    width = Of(sprite).width;
    height = Of(sprite).height;
}

int32_t PictureTestHost::GetSpriteBytes(const TSpriteHandle& sprite) {
    return int32_t(Of(sprite).pixels.size());
}

// Takes ownership of the mask, which must come from new[]; a previous one is deleted.
void PictureTestHost::SetSpriteMask(TSpriteHandle& sprite, uint8_t* mask, int32_t rowBytes) {
    Of(sprite).mask.reset(mask);
    Of(sprite).maskRowBytes = rowBytes;
}

// The mask pointer is borrowed and ends with the sprite or its next SetSpriteMask.
TSpriteMask PictureTestHost::GetSpriteMask(const TSpriteHandle& sprite) {
    const TestSprite& record = Of(sprite);
    return TSpriteMask{record.mask.get(), record.maskRowBytes, record.width, record.height};
}

TShaderPictureTexture PictureTestHost::GetSpriteTexture(const TSpriteHandle& sprite) {
    return TShaderPictureTexture{Of(sprite).framebuffer, nullptr};
}
