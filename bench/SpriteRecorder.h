/*
 * Stands between the widgets and a picture host, forwarding each call and copying the arguments of
 * one kind of draw, DrawSprite, into a list on the way. A caller wraps the current host, installs
 * the recorder, lets a frame draw, restores the host and then reads the list. The list holds bare
 * sprite pointers, so it is good only while those sprites live.
 */
#pragma once

// A picture host that hands every call to the renderer's and keeps the
// sprite draws made while it records: what a widget drew, to be drawn again
// plainly by a benchmark's baseline. Installed with SetPictureHost for the
// frame it records, the renderer's own put back after.

#include "render/pictures/TPictureHost.h"

#include <string>
#include <vector>

// One DrawSprite call. The pointer takes no use of the sprite (AddUse is not called for it), so
// whoever replays the draw must see that the sprite is still there.
struct RecordedSprite {
    TSpriteHandle* sprite = nullptr;
    TSpriteDrawRect draw;
};

class SpriteRecorder : public TPictureHost {
public:
    // Keeps only a reference, so the wrapped host must outlive the recorder.
    explicit SpriteRecorder(TPictureHost& inner) : host(inner) {}

    // In call order, which a replay must keep where sprites overlap. Nothing here empties the
    // list: a second recorded frame is appended to the first unless the caller clears it.
    std::vector<RecordedSprite> drawn;

    TPixelPool* MainPixelPool() override { return host.MainPixelPool(); }
    void PixelLayout(bool& rgbOrder, bool& bottomUp) override { host.PixelLayout(rgbOrder, bottomUp); }
    TPicturePreloadQueue* PictureRegistry() override { return host.PictureRegistry(); }
    TSpritePtr MakeSprite(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                          int32_t stride, bool noTrim) override {
        return host.MakeSprite(pixels, width, height, bytesPerPixel, stride, noTrim);
    }
    TSpritePtr QueueScaledSprite(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                                 float scale, int32_t stride) override {
        return host.QueueScaledSprite(pixels, width, height, bytesPerPixel, scale, stride);
    }
    TSpritePtr SpriteFromFramebuffer(TFramebuffer* target) override {
        return host.SpriteFromFramebuffer(target);
    }
    TSpritePtr FindSprite(const std::string& key) override { return host.FindSprite(key); }
    void AddSprite(const std::string& key, const TSpritePtr& sprite) override { host.AddSprite(key, sprite); }
    void AddUse(TSpriteHandle& sprite) override { host.AddUse(sprite); }
    void ReleaseUse(TSpriteHandle& sprite) override { host.ReleaseUse(sprite); }
    void GetSpriteSize(const TSpriteHandle& sprite, int32_t& width, int32_t& height) override {
        host.GetSpriteSize(sprite, width, height);
    }
    int32_t GetSpriteBytes(const TSpriteHandle& sprite) override { return host.GetSpriteBytes(sprite); }
    void SetSpriteMask(TSpriteHandle& sprite, uint8_t* mask, int32_t rowBytes) override {
        host.SetSpriteMask(sprite, mask, rowBytes);
    }
    TSpriteMask GetSpriteMask(const TSpriteHandle& sprite) override { return host.GetSpriteMask(sprite); }
    void SetSpriteLinearFilter(TSpriteHandle& sprite, bool linear) override {
        host.SetSpriteLinearFilter(sprite, linear);
    }
    TShaderPictureTexture GetSpriteTexture(const TSpriteHandle& sprite) override {
        return host.GetSpriteTexture(sprite);
    }
    // Passed on but not recorded, like DrawSpriteMatrix4 below: what a widget draws this way
    // leaves no entry in drawn.
    void DrawSpriteScaled(TSpriteHandle& sprite, const TSpriteDrawScaled& draw) override {
        host.DrawSpriteScaled(sprite, draw);
    }
    void DrawSprite(TSpriteHandle& sprite, const TSpriteDrawRect& draw) override {
        drawn.push_back({&sprite, draw});
        host.DrawSprite(sprite, draw);
    }
    void DrawSpriteMatrix4(TSpriteHandle& sprite, const TSpriteDrawMatrix4& draw) override {
        host.DrawSpriteMatrix4(sprite, draw);
    }

private:
    TPictureHost& host;
};
