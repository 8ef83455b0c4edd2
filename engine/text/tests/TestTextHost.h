/*
 * Stands in for the text draw host while a TestTextHost object lives, so that bitmap-font code can
 * run on supplied pixels and its output can be compared cell by cell. A test sets pixels,
 * pictureWidth and pictureHeight before the font asks for its picture, since CreateFontPicture
 * copies them at that moment. The picture belongs to the caller but records its cells in the
 * host's drawn list, so the host must outlive it. Projection, quad indices and shaders are passed
 * on to the default host.
 */
#pragma once

// A draw host for tests: a fixed render target and window, the default
// host's shaders and quad indices, and bitmap-font pictures whose pixels a
// test supplies and whose drawn cells it reads back.

#include "data/store/TSprite.h"
#include "platform/Geometry.h"
#include "text/TextDrawHost.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

struct DrawnCell {
    TRect rect;
    int32_t x;
    int32_t y;
    uint32_t tint;
    float alpha;
};

class TestFontPicture : public TFontPicture {
public:
    // Keeps a reference to the caller's list and not a copy, so cells of several pictures can
    // collect in one list in drawing order.
    TestFontPicture(std::vector<uint8_t> pixels, int32_t width, int32_t height, std::vector<DrawnCell>& drawn)
        : m_source(std::move(pixels)), m_width(width), m_height(height), m_drawn(drawn) {}
    bool HasTexture() const override { return m_hasTexture; }
    // Copies from m_source, so loading again starts from the supplied pixels. An empty source
    // returns false, which lets a test play a failed load.
    bool LoadPixels() override {
        m_pixels = m_source;
        return !m_pixels.empty();
    }
    const uint8_t* GetPixels() const override { return m_pixels.data(); }
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    // The one place where HasTexture turns true. No device texture is made, and the new size
    // replaces the one from the constructor.
    void SetPixelsAndCreateTexture(std::vector<uint8_t> pixels, int32_t width, int32_t height) override {
        m_pixels = std::move(pixels);
        m_width = width;
        m_height = height;
        m_hasTexture = true;
    }
    void DrawInRect(const TRect& rect, int32_t x, int32_t y, uint32_t tint, float alpha) override {
        m_drawn.push_back({rect, x, y, tint, alpha});
    }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }

private:
    std::vector<uint8_t> m_source;
    std::vector<uint8_t> m_pixels;
    int32_t m_width;
    int32_t m_height;
    bool m_hasTexture = false;
    std::vector<DrawnCell>& m_drawn;
};

class TestTextHost : public TTextDrawHost {
public:
    TestTextHost() { SetTextDrawHost(this); }
    // Unregisters the host so that no pointer to a destroyed object stays behind.
    ~TestTextHost() override { SetTextDrawHost(nullptr); }

    const float* GetViewProjection() override { return m_default().GetViewProjection(); }
    void SetupProjection(float x, float y) override { m_default().SetupProjection(x, y); }
    void EnsureQuadIndices(int32_t quads) override { m_default().EnsureQuadIndices(quads); }
    int32_t TargetWidth() override { return targetWidth; }
    int32_t TargetHeight() override { return targetHeight; }
    TRect GetWindowViewport() override { return viewport; }
    int32_t GetMainTargetWidth() override { return targetWidth; }
    // The size is taken from the member array, 16 floats; the parameter is only a pointer, and its
    // sizeof would be that of a pointer.
    void GetTransform(float out[16]) override { std::memcpy(out, transform, sizeof(transform)); }
    void SetTransform(const float t[16]) override { std::memcpy(transform, t, sizeof(transform)); }
    TShader* BuiltinShader(const char* name) override { return m_default().BuiltinShader(name); }
    std::unique_ptr<TFontPicture> CreateFontPicture(const TSprite&) override {
        auto picture = std::make_unique<TestFontPicture>(pixels, pictureWidth, pictureHeight, drawn);
        // A plain pointer for the test to look at, valid only while the caller keeps the picture.
        // The next call overwrites it.
        lastPicture = picture.get();
        return picture;
    }
    void BeginBatch() override { ++batches; }
    void EndBatch() override {}

    int32_t targetWidth = 640;
    int32_t targetHeight = 480;
    TRect viewport{0, 0, 640, 480};
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<uint8_t> pixels;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    std::vector<DrawnCell> drawn;
    TestFontPicture* lastPicture = nullptr;
    int32_t batches = 0;

private:
    // A function despite its name: the default host is looked up at each call and not stored.
    static TTextDrawHost& m_default() { return DefaultTextDrawHost(); }
};
