/*
 * Reserves places for glyph pictures and gets their pixels into the atlas by one of two paths.
 * Insert takes a place from the packer, pads the picture and passes it to Upload, which writes to
 * the texture if it exists and otherwise queues the picture in m_pending. The first GetTexture
 * after Create makes the texture and empties that queue. Without a graphics back end m_created
 * stays false, so places are still handed out but no pixels are kept. Texture calls here are made
 * under the graphics mutex.
 */
#include "text/TSpritePartTexture.h"

#include "platform/TMutex.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TTexture.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

TSpritePartTexture::TSpritePartTexture() = default;
// Defined here because the owning pointer needs the full TTexture type to delete it, and the
// header only declares it.
TSpritePartTexture::~TSpritePartTexture() = default;

void TSpritePartTexture::Create(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    m_packer.Init(width, height, false);
    m_usedArea = 0;
    m_solid = TAtlasPlace();
    m_pending.clear();
    m_created = GetGraphicsSubSystem() != nullptr;
    TMutexLocker lock(&GraphicsMutex());
    m_texture.reset();
}

TTexture* TSpritePartTexture::GetTexture() {
    if (!m_texture && m_created) MakeTexture();
    return m_texture.get();
}

// Only the pictures placed so far go up, each with its spare column and row:
// no sampling reaches the area that none of them covers.
void TSpritePartTexture::MakeTexture() {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return;
    TMutexLocker lock(&GraphicsMutex());
    m_texture.reset(graphics->CreateTexture());
    m_texture->Create(false, false, false, false, 4, m_width, m_height);
    m_texture->SetSampling(false, kWrapClampToEdge, 0, 0, 0, 0);
    // The order of insertion matters: Clear leaves this queue alone, so two waiting pictures may
    // share an area, and the later one has to win.
    for (TPendingUpload& upload : m_pending)
        m_texture->UploadRect(upload.x, upload.y, upload.width, upload.height, upload.rgba.data());
    m_pending.clear();
    m_pending.shrink_to_fit();
}

void TSpritePartTexture::Upload(int32_t x, int32_t y, int32_t width, int32_t height,
                                std::vector<uint8_t>& rgba) {
    if (!m_texture) {
        // Takes over the caller's buffer. Insert refills m_padded with assign on each use, so
        // losing its storage here does no harm.
        m_pending.push_back({x, y, width, height, std::move(rgba)});
        return;
    }
    TMutexLocker lock(&GraphicsMutex());
    m_texture->UploadRect(x, y, width, height, rgba.data());
}

void TSpritePartTexture::SetSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    Clear();
}

// The spare column and row go up as zeros with the picture: after a flush the
// packer reuses the area and old glyphs would otherwise bleed in.
TAtlasPlace TSpritePartTexture::Insert(int32_t width, int32_t height, const uint8_t* rgba) {
    if (m_recording != nullptr)
        m_recording->push_back(
            {width, height, std::vector<uint8_t>(rgba, rgba + size_t(width) * size_t(height) * 4)});
    const TRect place = m_packer.Insert(width + 1, height + 1, kPackBottomLeft);
    if (place.width == 0) return TAtlasPlace();
    m_usedArea += int64_t(width + 1) * int64_t(height + 1);
    if (m_created) {
        // The padding is cut off where it would pass the atlas's edge, and the copy below is
        // limited to the same size.
        const int32_t upWidth = std::min(width + 1, m_width - place.x);
        const int32_t upHeight = std::min(height + 1, m_height - place.y);
        m_padded.assign(size_t(upWidth) * size_t(upHeight) * 4, 0);
        const int32_t copyWidth = std::min(width, upWidth);
        for (int32_t row = 0; row < std::min(height, upHeight); ++row)
            std::memcpy(&m_padded[size_t(row) * size_t(upWidth) * 4], rgba + size_t(row) * size_t(width) * 4,
                        size_t(copyWidth) * 4);
        Upload(place.x, place.y, upWidth, upHeight, m_padded);
    }
    return TAtlasPlace{float(place.x), float(place.y), float(width), float(height)};
}

void TSpritePartTexture::Clear() {
    m_packer.Init(m_width, m_height, false);
    m_usedArea = 0;
    m_solid = TAtlasPlace();
}

TAtlasPlace TSpritePartTexture::SolidPlace() {
    if (m_solid.width > 0 || !m_created) return m_solid;
    // Four texels square, so that sampling its centre never reaches the
    // zeros around it.
    constexpr int32_t kSide = 4;
    std::array<uint8_t, kSide * kSide * 4> pixels{};
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // Recording pauses for this one Insert, so inserting the recorded pictures again does not
    // bring back the block as if it were a glyph.
    std::vector<TAtlasPicture>* recording = std::exchange(m_recording, nullptr);
    m_solid = Insert(kSide, kSide, pixels.data());
    m_recording = recording;
    return m_solid;
}

void TSpritePartTexture::Wipe() {
    m_solid = TAtlasPlace();
    // Waiting pictures are dropped, since the zeros would have covered them. The packer is not
    // reset, so their places stay taken until Clear.
    m_pending.clear();
    if (!m_texture) return;
    const std::vector<uint8_t> zeros(size_t(m_width) * size_t(m_height) * 4, 0);
    TMutexLocker lock(&GraphicsMutex());
    m_texture->UploadRect(0, 0, m_width, m_height, zeros.data());
}

void TSpritePartTexture::Destroy() {
    m_solid = TAtlasPlace();
    m_pending.clear();
    m_created = false;
    TMutexLocker lock(&GraphicsMutex());
    m_texture.reset();
}
