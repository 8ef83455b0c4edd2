// Screen capture on the recording back end: the viewport's pixels, rows
// bottom-up as the device gives them, into the screen picture (held or not)
// or a caller's picture.

#include "PictureTestHost.h"
#include "RecordingGraphics.h"
#include "render/renderer/TScreenCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using Rgb = std::array<uint8_t, 3>;

class ScreenCapture : public ::testing::Test {
protected:
    void SetUp() override {
        SetGraphicsSubSystem(&m_graphics);
        m_host.Install();
        m_target.reset(static_cast<RecordingFramebuffer*>(m_graphics.CreateFramebuffer()));
        ASSERT_TRUE(m_target->Create(true, false, false, 4, 2, false));
        m_target->Bind();
        Paint(255, 0);
    }
    void TearDown() override { SetGraphicsSubSystem(nullptr); }

    // Device row 0 (the bottom) red, row 1 blue; red's level tells captures apart.
    void Paint(uint8_t red, uint8_t blue) {
        std::vector<uint8_t>& pixels = m_target->GetColorTexture()->GetPixels();
        for (int32_t x = 0; x < 4; ++x) {
            const size_t bottom = size_t(x) * 4, top = size_t(4 + x) * 4;
            pixels[bottom] = red, pixels[bottom + 1] = 0, pixels[bottom + 2] = 0, pixels[bottom + 3] = 255;
            pixels[top] = 0, pixels[top + 1] = 0, pixels[top + 2] = uint8_t(blue + 200),
            pixels[top + 3] = 255;
        }
    }
    static Rgb Row(const TPictureIO& picture, int32_t y) {
        const uint8_t* p = picture.GetRow(y);
        return {p[0], p[1], p[2]};
    }

    TGraphicsSubSystemRecording m_graphics;
    PictureTestHost m_host;
    std::unique_ptr<RecordingFramebuffer> m_target;
    TScreenCapture m_capture;
    const TRect m_viewport{0, 0, 4, 2};
};

} // namespace

TEST_F(ScreenCapture, KnownPixelsArriveBottomUp) {
    m_capture.SetViewportSize(4, 2);
    m_capture.CaptureScreen(false, m_viewport);
    const TPictureIO& picture = m_capture.ScreenPicture();
    ASSERT_NE(picture.GetPixelData(), nullptr);
    EXPECT_TRUE(picture.IsBottomUp());
    EXPECT_EQ(picture.GetBytesPerPixel(), 3);
    EXPECT_EQ(picture.GetWidth(), 4);
    const uint8_t* raw = picture.GetPixelData();
    EXPECT_EQ((Rgb{raw[0], raw[1], raw[2]}), (Rgb{255, 0, 0})) << "the device's bottom row comes first";
    EXPECT_EQ(Row(picture, 0), (Rgb{0, 0, 200})) << "row 0 counted from the top";
    EXPECT_EQ(Row(picture, 1), (Rgb{255, 0, 0}));
}

TEST_F(ScreenCapture, NothingWithoutBuffers) {
    m_capture.CaptureScreen(false, m_viewport);
    EXPECT_EQ(m_capture.ScreenPicture().GetPixelData(), nullptr);
    TPictureIO picture;
    EXPECT_FALSE(m_capture.CaptureScreenTo(picture, m_viewport));
}

// A held capture survives plain captures and releases, is refreshed by a
// held capture and goes only with a forced release.
TEST_F(ScreenCapture, HeldCaptureIsSticky) {
    m_capture.SetViewportSize(4, 2);
    m_capture.CaptureScreen(true, m_viewport);
    Paint(100, 0);
    m_capture.CaptureScreen(false, m_viewport);
    m_capture.ReleaseScreenCapture(false);
    EXPECT_EQ(Row(m_capture.ScreenPicture(), 1)[0], 255);
    m_capture.CaptureScreen(true, m_viewport);
    EXPECT_EQ(Row(m_capture.ScreenPicture(), 1)[0], 100);
    m_capture.ReleaseScreenCapture(true);
    EXPECT_FALSE(m_capture.IsHeld());
    EXPECT_EQ(m_capture.ScreenPicture().GetPixelData(), nullptr);
}

TEST_F(ScreenCapture, UnheldCapturesReplaceEachOther) {
    m_capture.SetViewportSize(4, 2);
    m_capture.CaptureScreen(false, m_viewport);
    Paint(60, 0);
    m_capture.CaptureScreen(false, m_viewport);
    EXPECT_EQ(Row(m_capture.ScreenPicture(), 1)[0], 60);
}

// Resizing keeps a held capture's pixels (they become its own) and drops an
// unheld one's.
TEST_F(ScreenCapture, ResizingKeepsAHeldCapture) {
    m_capture.SetViewportSize(4, 2);
    m_capture.CaptureScreen(true, m_viewport);
    m_capture.SetViewportSize(40, 20);
    ASSERT_NE(m_capture.ScreenPicture().GetPixelData(), nullptr);
    EXPECT_EQ(Row(m_capture.ScreenPicture(), 1), (Rgb{255, 0, 0}));
    EXPECT_EQ(m_capture.ScreenPicture().GetPixelPool(), nullptr);
}

TEST_F(ScreenCapture, CaptureIntoACallersPicture) {
    m_capture.SetViewportSize(4, 2);
    TPictureIO picture;
    ASSERT_TRUE(m_capture.CaptureScreenTo(picture, m_viewport));
    EXPECT_EQ(Row(picture, 0), (Rgb{0, 0, 200}));
    EXPECT_FALSE(picture.HasAlpha());
}
