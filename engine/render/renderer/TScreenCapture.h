#pragma once

// The renderer's screen capture: the viewport of the current target read
// back into a picture, either the renderer's own screen picture (which the
// savegame slots take their thumbnails from; a held capture stays until it
// is released by force) or a picture the caller provides. Pixels are RGB,
// 3 bytes a pixel, rows bottom-up as the back end reads them; they stay in
// the capture's buffers, which the pictures only borrow.

#include "render/pictures/TPictureIO.h"

#include <cstdint>
#include <memory>

struct TPixelPool;

class TScreenCapture {
public:
    TScreenCapture();
    ~TScreenCapture();
    TScreenCapture(const TScreenCapture&) = delete;
    TScreenCapture& operator=(const TScreenCapture&) = delete;

    // The renderer's surface set-up: buffers of viewport width × height × 3
    // bytes, made anew only when that size changes. A held capture keeps its
    // pixels (they become the screen picture's own) when the buffers go.
    void SetViewportSize(int32_t width, int32_t height);
    bool HasBuffers() const;
    // Null before the first SetViewportSize.
    const TPixelPool* ScreenBuffer() const { return m_screenBuffer.get(); }

    void CaptureScreen(bool keep, const TRect& viewport);
    TPictureIO& ScreenPicture() { return m_screenPicture; }
    void ReleaseScreenCapture(bool force);
    bool IsHeld() const { return m_held; }
    // False while there are no buffers yet.
    bool CaptureScreenTo(TPictureIO& picture, const TRect& viewport);

private:
    std::unique_ptr<TPixelPool> m_screenBuffer;
    std::unique_ptr<TPixelPool> m_spriteBuffer;
    TPictureIO m_screenPicture;
    bool m_held = false;
};
