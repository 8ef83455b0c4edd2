/*
 * Reads the viewport back from the graphics system into one of two equally large buffers and lets
 * a picture borrow the pixels. SetViewportSize has to make the buffers before a capture can
 * succeed. The held flag shields the screen picture from plain captures and unforced releases.
 */
#include "render/renderer/TScreenCapture.h"

#include "render/backend/TGraphicsSubSystem.h"
#include "render/pictures/TPixelPool.h"

TScreenCapture::TScreenCapture() = default;

TScreenCapture::~TScreenCapture() {
    if (!m_held) m_screenPicture.ReleaseTexture();
    // The picture lets go of its pixels and pool while the buffers still exist.
    m_screenPicture.FreePixels();
    m_screenPicture.SetPixelData(nullptr);
}

bool TScreenCapture::HasBuffers() const {
    return m_screenBuffer && m_screenBuffer->buffer != nullptr;
}

void TScreenCapture::SetViewportSize(int32_t width, int32_t height) {
    // Multiplied in 64 bits. Only the product matters: 800 × 600 and 600 × 800 both need 1440000
    // bytes and share buffers.
    const int64_t bytes = int64_t(width) * height * 3;
    if (bytes <= 0 || (m_screenBuffer && m_screenBuffer->capacity == bytes)) return;
    if (m_screenPicture.GetPixelPool() == m_screenBuffer.get()) {
        // A held capture outlives the buffer it was read into.
        if (!m_held || !m_screenPicture.DetachFromPool()) m_screenPicture.ReleaseTexture();
        // Cleared before the old pool is destroyed below, or the picture would point at freed
        // memory.
        m_screenPicture.SetPixelData(nullptr);
    }
    m_screenBuffer = std::make_unique<TPixelPool>(bytes);
    m_spriteBuffer = std::make_unique<TPixelPool>(bytes);
}

namespace {

// Reads the viewport into the buffer and lets the picture borrow it.
bool ReadViewport(TPictureIO& picture, TPixelPool& buffer, const TRect& viewport) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    const int64_t bytes = int64_t(viewport.width) * viewport.height * 3;
    if (graphics == nullptr || viewport.width <= 0 || viewport.height <= 0 || bytes > buffer.capacity)
        return false;
    // The picture is changed only after a successful read.
    if (!graphics->ReadPixels(viewport.x, viewport.y, viewport.width, viewport.height, buffer.buffer))
        return false;
    picture.FreePixels();
    picture.SetPixelData(&buffer);
    picture.SetPixels(buffer.buffer, viewport.width, viewport.height, false, true, true);
    return true;
}

} // namespace

void TScreenCapture::CaptureScreen(bool keep, const TRect& viewport) {
    if (m_held && !keep) return;
    if (!m_held) m_screenPicture.ReleaseTexture();
    if (HasBuffers()) {
        m_screenPicture.ReleaseSprite();
        ReadViewport(m_screenPicture, *m_screenBuffer, viewport);
    }
    if (keep) m_held = true;
}

void TScreenCapture::ReleaseScreenCapture(bool force) {
    if (!m_held || force) m_screenPicture.ReleaseTexture();
    if (force) m_held = false;
}

// Uses the second buffer, so the screen picture's pixels stay intact. The next call overwrites the
// pixels that an earlier picture borrowed from here.
bool TScreenCapture::CaptureScreenTo(TPictureIO& picture, const TRect& viewport) {
    if (!m_spriteBuffer || m_spriteBuffer->buffer == nullptr) return false;
    return ReadViewport(picture, *m_spriteBuffer, viewport);
}
