/*
 * Manages the pixel buffer behind a sprite: getting it from the heap or a pool, finding rows and
 * channels in it, and giving it up. Whether m_pool is null decides who owns the buffer, so the
 * pool must not be switched while pixels are held, except through DetachFromPool. Size, stride and
 * the two order flags describe the buffer, and GetRow, ReadPixel and GetPixel rely on them to hide
 * the layout from callers.
 */
#include "render/pictures/TPictureMEM.h"

#include "platform/Log.h"
#include "render/pictures/TPictureHost.h"
#include "render/pictures/TPixelPool.h"

#include <algorithm>
#include <cstring>
#include <new>

TPictureMEM::~TPictureMEM() {
    FreePixels();
}

void TPictureMEM::LogInvalidSize() const {
    if (GetLogLevel() > 0) Log(1, L"Image size of %s is invalid", GetPath().wc_str());
}

bool TPictureMEM::AllocateBytes(int64_t bytes) {
    // A set pool is the sole source: when it refuses there is no fallback to the heap, because
    // FreePixels would not delete such an array. m_pixels must be null on entry, or the test below
    // would take the old buffer for a new one.
    if (m_pool != nullptr && m_pool->Reserve(bytes)) {
        m_pixels = m_pool->buffer + m_pool->used;
        return true;
    }
    if (m_pool == nullptr) m_pixels = new (std::nothrow) uint8_t[std::max<int64_t>(bytes, 1)];
    if (m_pixels != nullptr) return true;
    if (GetLogLevel() >= 0)
        Log(0, L"Could not reserve memory (%d KB) for image '%s'.", int32_t(bytes / 1024),
            GetPath().wc_str());
    return false;
}

void TPictureMEM::SetPixelLayout(int32_t width, int32_t height, int32_t bytesPerPixel) {
    m_pixelWidth = width;
    m_pixelHeight = height;
    m_bytesPerPixel = uint8_t(bytesPerPixel);
    m_stride = width * bytesPerPixel;
}

bool TPictureMEM::Allocate(bool hasAlpha) {
    FreePixels();
    const int32_t bytesPerPixel = hasAlpha ? 4 : 3;
    const int64_t bytes = PictureByteSize(width, height, bytesPerPixel);
    if (bytes < 0) {
        LogInvalidSize();
        return false;
    }
    if (!AllocateBytes(bytes)) return false;
    SetPixelLayout(width, height, bytesPerPixel);
    if (TPictureHost* host = GetPictureHost()) {
        bool rgbOrder = true, bottomUp = false;
        host->PixelLayout(rgbOrder, bottomUp);
        m_rgbOrder = rgbOrder;
        m_bottomUp = bottomUp;
    }
    return true;
}

void TPictureMEM::SetPixels(uint8_t* buffer, int32_t w, int32_t h, bool hasAlpha, bool rgbOrder,
                            bool bottomUp) {
    FreePixels();
    SetSize(w, h);
    SetPixelLayout(w, h, hasAlpha ? 4 : 3);
    m_pixels = buffer;
    m_rgbOrder = rgbOrder;
    m_bottomUp = bottomUp;
}

void TPictureMEM::FreePixels() {
    if (m_pool == nullptr) delete[] m_pixels;
    m_pixels = nullptr;
    m_bytesPerPixel = 0;
    m_stride = 0;
}

bool TPictureMEM::DetachFromPool() {
    if (m_pool == nullptr || m_pixels == nullptr) {
        m_pool = nullptr;
        return true;
    }
    const int64_t bytes = int64_t(m_stride) * m_pixelHeight;
    uint8_t* own = new (std::nothrow) uint8_t[std::max<int64_t>(bytes, 1)];
    // On failure the picture still points into the pool, so the pool must not be reused yet.
    if (own == nullptr) return false;
    std::memcpy(own, m_pixels, size_t(bytes));
    m_pixels = own;
    m_pool = nullptr;
    return true;
}

uint8_t* TPictureMEM::GetRow(int32_t y) const {
    if (m_pixels == nullptr || y < 0 || y >= m_pixelHeight) return nullptr;
    // Bottom-up with four rows, y = 0 gives row 3, the last in memory.
    const int64_t row = m_bottomUp ? m_pixelHeight - y - 1 : y;
    return m_pixels + row * m_stride;
}

uint8_t* TPictureMEM::ReadPixel(uint8_t* p, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) const {
    r = m_rgbOrder ? p[0] : p[2];
    g = p[1];
    b = m_rgbOrder ? p[2] : p[0];
    if (m_bytesPerPixel == 4) a = p[3];
    return p + m_bytesPerPixel;
}

uint32_t TPictureMEM::GetPixel(const wxPoint& point, float factor) const {
    uint8_t* row = GetRow(point.y);
    if (row == nullptr || point.x < 0 || point.x >= m_pixelWidth) return 0xFFFFFF;
    uint8_t r, g, b, a = 255;
    ReadPixel(row + int64_t(point.x) * m_bytesPerPixel, r, g, b, a);
    // Truncated: 255 at factor 0.5 gives 127.
    if (factor < 1.0f) {
        r = uint8_t(float(r) * factor);
        g = uint8_t(float(g) * factor);
        b = uint8_t(float(b) * factor);
    }
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

bool TPictureMEM::BuildHitMask(uint8_t*& mask, int32_t& rowBytes) const {
    if (m_bytesPerPixel != 4 || m_pixels == nullptr) return false;
    // Partial blocks at the right and bottom count as whole ones: a width of 33 gives 9 columns
    // and 2 bytes a mask row, with column 8 in bit 0 of the second byte.
    const int32_t columns = (m_pixelWidth + 3) / 4, rows = (m_pixelHeight + 3) / 4;
    rowBytes = (columns + 7) / 8;
    mask = new uint8_t[std::max<int64_t>(int64_t(rowBytes) * rows, 1)]();
    for (int32_t by = 0; by < rows; ++by) {
        const uint8_t* row = GetRow(by * 4);
        for (int32_t bx = 0; bx < columns; ++bx)
            if (row[int64_t(bx) * 16 + 3] <= 126)
                mask[int64_t(by) * rowBytes + bx / 8] |= uint8_t(1 << (bx % 8));
    }
    return true;
}

// The three colour channels are treated alike, so RGB and BGR order both work; 200 at alpha 128
// becomes 100.
void PremultiplyPixels(uint8_t* pixels, int64_t count) {
    for (int64_t i = 0; i < count; ++i, pixels += 4) {
        const uint32_t a = pixels[3];
        pixels[0] = uint8_t(pixels[0] * a / 255);
        pixels[1] = uint8_t(pixels[1] * a / 255);
        pixels[2] = uint8_t(pixels[2] * a / 255);
    }
}
