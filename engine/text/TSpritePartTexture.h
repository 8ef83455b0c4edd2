#pragma once

// A glyph atlas: one RGBA texture with the renderer's rectangle packer
// (bottom-left rule, no rotation) handing out places for glyph pictures. Each
// picture gets one spare column and row after it, so linear filtering never
// reaches a neighbour. An atlas given a limit starts small and, when a
// picture finds no room, doubles up to the limit: every picture keeps its
// place in pixels, so only coordinates divided by the size change (texts kept
// in an open run follow at once, TextRun.h). Until it reaches its limit it
// keeps a copy of its pixels to carry into the larger texture. A small atlas
// costs less to make than a large one cleared, and most fonts never need
// the large one.

#include "render/renderer/TRectPacker.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class TTexture;

struct TAtlasPlace {
    float x = 0;
    float y = 0;
    float width = 0; // all 0 when there was no room
    float height = 0;
};

// A picture as it was handed to Insert, kept to be inserted again.
struct TAtlasPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

class TSpritePartTexture {
public:
    TSpritePartTexture();
    ~TSpritePartTexture();
    TSpritePartTexture(const TSpritePartTexture&) = delete;
    TSpritePartTexture& operator=(const TSpritePartTexture&) = delete;

    // (Re)creates the texture through the graphics back end and empties the packer.
    void Create(int32_t width, int32_t height);
    // The size Insert may grow the atlas to, set before Create; none below
    // the size the atlas has.
    void SetLimit(int32_t maxWidth, int32_t maxHeight);
    TAtlasPlace Insert(int32_t width, int32_t height, const uint8_t* rgba);
    // The size without a texture yet (measuring needs no device).
    void SetSize(int32_t width, int32_t height);
    // Empties the packer; the pixels stay.
    void Clear();
    // Uploads zeros over the whole atlas.
    void Wipe();
    void Destroy();
    // A small block of no coverage and full alpha, which no glyph holds, so
    // a sub-pixel text's shader can draw a rectangle behind the text in the
    // text's own pass. Placed on first use after each clear, never recorded;
    // all 0 when the atlas has no room.
    TAtlasPlace SolidPlace();
    // While set, every picture handed to Insert is appended there, placed or not.
    void RecordInserts(std::vector<TAtlasPicture>* into) { m_recording = into; }

    TTexture* GetTexture() const { return m_texture.get(); }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetMaxWidth() const { return std::max(m_width, m_maxWidth); }
    int32_t GetMaxHeight() const { return std::max(m_height, m_maxHeight); }
    int64_t GetUsedArea() const { return m_usedArea; }

private:
    std::unique_ptr<TTexture> m_texture;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_maxWidth = 0;
    int32_t m_maxHeight = 0;
    // The texture's pixels, rows bottom-up, while the atlas may still grow.
    std::vector<uint8_t> m_pixels;
    TRectPacker m_packer;
    int64_t m_usedArea = 0;
    std::vector<uint8_t> m_padded; // reused upload buffer
    std::vector<TAtlasPicture>* m_recording = nullptr;
    TAtlasPlace m_solid;

    bool CanGrow() const { return m_width < m_maxWidth || m_height < m_maxHeight; }
    bool Grow();
    void KeepPixels(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rgba);
};
