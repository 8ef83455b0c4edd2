#pragma once

// A stand-in renderer for the picture tests: a main pixel pool, a preload
// queue when asked for, a sprite cache by key, and sprites that keep a copy
// of their pixels (no GPU), with every draw and upload recorded. Register it
// with Install; it unregisters itself when it goes.
//
// Its sprites are records of its own behind the TSpriteHandle pointers the
// pictures hold: the pictures never look inside a sprite handle, they ask
// the host.

#include "render/pictures/TPictureHost.h"
#include "render/pictures/TPixelPool.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TPicturePreloadQueue;

struct TestSprite {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    std::vector<uint8_t> pixels; // tightly packed, as handed over
    float scale = 1;             // not 1: a deferred scaled upload
    bool noTrim = false;
    std::unique_ptr<uint8_t[]> mask;
    int32_t maskRowBytes = 0;
    int32_t uses = 1;
    bool linear = false;
    TFramebuffer* framebuffer = nullptr;
};

class PictureTestHost : public TPictureHost {
public:
    // threads > 0 starts a preload queue with that many threads (suspended).
    explicit PictureTestHost(int32_t threads = 0, int64_t poolSize = 65536);
    ~PictureTestHost() override;

    void Install() { SetPictureHost(this); }
    TestSprite& Sprite(const TSpritePtr& sprite) { return *reinterpret_cast<TestSprite*>(sprite.get()); }
    TPicturePreloadQueue* Queue() { return m_queue.get(); }
    // Sprites made from pixels (cache hits not counted).
    int32_t madeSprites = 0;
    std::vector<TSpriteDrawScaled> scaledDraws;
    // The matrix of each scaled draw, copied (the draw's own points into the
    // caller's frame).
    std::vector<std::vector<float>> scaledMatrices;
    std::vector<TSpriteDrawRect> rectDraws;
    std::vector<TSpriteDrawMatrix4> matrix4Draws;
    // The matrix of each 4 × 4 draw, copied.
    std::vector<std::vector<float>> matrix4Matrices;
    std::map<std::string, TSpritePtr> cache;
    bool failSprites = false;
    TPixelPool mainPool{100000};

    TPixelPool* MainPixelPool() override { return &mainPool; }
    void PixelLayout(bool& rgbOrder, bool& bottomUp) override {
        rgbOrder = true;
        bottomUp = false;
    }
    TPicturePreloadQueue* PictureRegistry() override { return m_queue.get(); }
    TSpritePtr MakeSprite(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                          int32_t stride, bool noTrim) override;
    TSpritePtr QueueScaledSprite(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                                 float scale, int32_t stride) override;
    TSpritePtr SpriteFromFramebuffer(TFramebuffer* target) override;
    TSpritePtr FindSprite(const std::string& key) override;
    void AddSprite(const std::string& key, const TSpritePtr& sprite) override { cache[key] = sprite; }
    void AddUse(TSpriteHandle& sprite) override { ++Of(sprite).uses; }
    void ReleaseUse(TSpriteHandle& sprite) override { --Of(sprite).uses; }
    void GetSpriteSize(const TSpriteHandle& sprite, int32_t& width, int32_t& height) override;
    int32_t GetSpriteBytes(const TSpriteHandle& sprite) override;
    void SetSpriteMask(TSpriteHandle& sprite, uint8_t* mask, int32_t rowBytes) override;
    TSpriteMask GetSpriteMask(const TSpriteHandle& sprite) override;
    void SetSpriteLinearFilter(TSpriteHandle& sprite, bool linear) override { Of(sprite).linear = linear; }
    TShaderPictureTexture GetSpriteTexture(const TSpriteHandle& sprite) override;
    void DrawSpriteScaled(TSpriteHandle&, const TSpriteDrawScaled& draw) override {
        scaledDraws.push_back(draw);
        scaledMatrices.emplace_back(draw.matrix, draw.matrix + (draw.matrix != nullptr ? 9 : 0));
    }
    void DrawSprite(TSpriteHandle&, const TSpriteDrawRect& draw) override { rectDraws.push_back(draw); }
    void DrawSpriteMatrix4(TSpriteHandle&, const TSpriteDrawMatrix4& draw) override {
        matrix4Draws.push_back(draw);
        matrix4Matrices.emplace_back(draw.matrix, draw.matrix + (draw.matrix != nullptr ? 16 : 0));
    }

private:
    static TestSprite& Of(TSpriteHandle& sprite) { return *reinterpret_cast<TestSprite*>(&sprite); }
    static const TestSprite& Of(const TSpriteHandle& sprite) {
        return *reinterpret_cast<const TestSprite*>(&sprite);
    }
    static TSpritePtr Wrap(std::shared_ptr<TestSprite> sprite);

    std::unique_ptr<TPicturePreloadQueue> m_queue;
};
