#pragma once

// A glyph atlas: one RGBA texture with the renderer's rectangle packer
// (bottom-left rule, no rotation) handing out places for glyph pictures. Each
// picture gets one spare column and row after it, so linear filtering never
// reaches a neighbour. The texture itself is made when it is first asked
// for: a font that only measures never pays for a full-size texture, and
// the pictures placed until then go up with it.

#include "render/renderer/TRectPacker.h"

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

    // Empties the packer and lets the texture be made through the graphics
    // back end on the next GetTexture; an earlier texture goes at once.
    void Create(int32_t width, int32_t height);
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

    // Makes the texture if Create asked for one, uploading the pictures
    // placed since; null before Create, after Destroy or without a device.
    TTexture* GetTexture();
    // Whether Create was called since the last Destroy, whether the texture
    // has been made yet or not.
    bool IsCreated() const { return m_created; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int64_t GetUsedArea() const { return m_usedArea; }

private:
    // A padded picture waiting for the texture, at its packer place.
    struct TPendingUpload {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> rgba;
    };

    void MakeTexture();
    void Upload(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint8_t>& rgba);

    std::unique_ptr<TTexture> m_texture;
    bool m_created = false;
    std::vector<TPendingUpload> m_pending;
    int32_t m_width = 0;
    int32_t m_height = 0;
    TRectPacker m_packer;
    int64_t m_usedArea = 0;
    std::vector<uint8_t> m_padded; // reused upload buffer
    std::vector<TAtlasPicture>* m_recording = nullptr;
    TAtlasPlace m_solid;
};
