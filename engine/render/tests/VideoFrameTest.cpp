// Video frames on the GPU: the row padding of the planes, the fit
// rectangles, and a planar 4:2:0 frame converted and drawn on OpenGL.

#include "RendererTestSupport.h"

#include "render/renderer/VideoFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks video frames in two stages. PadVideoPlane and FitVideoFrame work on plain VideoFrame
// objects that carry just a size, so their tests need no renderer. The tests on GLRendererTest go
// through the whole path: start the renderer, begin a frame, create the video frame, convert the
// planes with DrawVideoFrameYUV, draw with DrawVideoFrame, then read pixels back from the scene
// and destroy the frame.
std::unique_ptr<VideoFrame> FrameOfSize(int32_t width, int32_t height) {
    auto frame = std::make_unique<VideoFrame>();
    frame->width = width;
    frame->height = height;
    return frame;
}

TEST(PadVideoPlane, RowsOfThePaddedLengthUploadFromTheDecodersMemory) {
    const auto owned = FrameOfSize(640, 360);
    VideoFrame& frame = *owned;
    std::vector<uint8_t> luma(640 * 360), chroma(320 * 180);
    EXPECT_EQ(PadVideoPlane(frame, luma.data(), 640, 4), luma.data());
    EXPECT_EQ(PadVideoPlane(frame, chroma.data(), 320, 8), chroma.data());
    // Nothing was copied, so no buffer was allocated. The returned pointers are the caller's own
    // memory and live only as long as that does.
    EXPECT_EQ(frame.scratch, nullptr);
}

TEST(PadVideoPlane, WiderLineSizesCopyEveryRowToItsPaddedLength) {
    const auto owned = FrameOfSize(640, 360);
    VideoFrame& frame = *owned;
    std::vector<uint8_t> luma(704 * 360, 7);
    // The first byte of each row carries the row number modulo 256, so row 359 holds 103. A copy
    // that used the wrong row length would show up at once.
    for (int32_t row = 0; row < 360; ++row) luma[size_t(row) * 704] = uint8_t(row);
    const uint8_t* padded = PadVideoPlane(frame, luma.data(), 704, 4);
    // The result points into the buffer owned by the frame, so it must not be used after the frame
    // is gone.
    ASSERT_EQ(padded, frame.scratch.get());
    for (int32_t row : {0, 1, 200, 359}) EXPECT_EQ(padded[size_t(row) * 640], uint8_t(row)) << row;
    std::vector<uint8_t> chroma(352 * 180, 9);
    padded = PadVideoPlane(frame, chroma.data(), 352, 8);
    // The very last sample of the 320 × 180 plane, which shows that the copy reaches its end.
    EXPECT_EQ(padded[320 * 179 + 319], 9);
}

TEST(PadVideoPlane, OddWidthsFillLumaWithZeroAndChromaWithMidGrey) {
    const auto owned = FrameOfSize(642, 4);
    VideoFrame& frame = *owned;
    std::vector<uint8_t> luma(642 * 4, 1);
    const uint8_t* row = PadVideoPlane(frame, luma.data(), 642, 4);
    // 644 bytes a row: 642 samples and two zeros.
    EXPECT_EQ(row[641], 1);
    // Padding differs by plane: zero is dark in luma, but in chroma it would be a strong colour,
    // so there 0x80, the neutral value, is used.
    EXPECT_EQ(row[642], 0);
    EXPECT_EQ(row[643], 0);
    // The next row starts right after the padding, at 644.
    EXPECT_EQ(row[644], 1);
    std::vector<uint8_t> chroma(321 * 2, 2);
    row = PadVideoPlane(frame, chroma.data(), 321, 8);
    // 324 bytes a row: 321 samples and three 0x80.
    EXPECT_EQ(row[320], 2);
    EXPECT_EQ(row[321], 0x80);
    EXPECT_EQ(row[323], 0x80);
    EXPECT_EQ(row[324], 2);
}

struct FitCase {
    int32_t width, height;
    bool fit;
    float left, top, right, bottom;
};

TEST(FitVideoFrame, PlacesTheVideoInA1024By768Target) {
    // The first case scales by the smaller of 1024/1280 = 0.8 and 768/720. That gives 1024 × 576
    // and bars of (768 − 576) / 2 = 96. The third scales by 768/1024 = 0.75 to 576 × 768, with
    // (1024 − 576) / 2 = 224 at each side.
    const FitCase cases[] = {
        {1280, 720, true, 0, 96, 1024, 672},     // letterboxed: bars above and below
        {640, 480, false, 192, 144, 832, 624},   // own size, centred
        {768, 1024, true, 224, 0, 800, 768},     // pillarboxed: bars at the sides
    };
    for (const FitCase& c : cases) {
        const auto owned = FrameOfSize(c.width, c.height);
    VideoFrame& frame = *owned;
        FitVideoFrame(frame, 1024, 768, c.fit);
        EXPECT_FLOAT_EQ(frame.fitLeft, c.left) << c.width;
        EXPECT_FLOAT_EQ(frame.fitTop, c.top) << c.width;
        EXPECT_FLOAT_EQ(frame.fitRight, c.right) << c.width;
        EXPECT_FLOAT_EQ(frame.fitBottom, c.bottom) << c.width;
    }
}

// A frame of one colour: every Y, U and V sample the same.
struct UniformPlanes {
    // The order of declaration matters: v and a take their sizes from u and y, which must be
    // constructed first.
    std::vector<uint8_t> y, u, v, a;
    UniformPlanes(int32_t width, int32_t height, uint8_t ys, uint8_t us, uint8_t vs)
        : y(size_t(width * height), ys), u(size_t(width / 2 * height / 2), us), v(u.size(), vs),
          a(y.size(), 128) {}
};

TEST_F(GLRendererTest, UniformYuvFrameConvertsToItsRgbColour) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->BeginFrame(true, 0);
    VideoFrame* frame = renderer->CreateVideoFrame(32, 16, true);
    UniformPlanes planes(32, 16, 81, 90, 240);
    // The null fourth plane means there is no alpha, and the picture is drawn opaque.
    const uint8_t* data[4] = {planes.y.data(), planes.u.data(), planes.v.data(), nullptr};
    const int32_t strides[4] = {32, 16, 16, 0};
    renderer->DrawVideoFrameYUV(frame, data, strides);
    renderer->DrawVideoFrame(frame, nullptr, 0xFFFFFFFF, -1, 0, -2, 0);
    // Fitted into 64 × 64: 64 wide, 32 high, from y 16.
    // Limited-range BT.601's red.
    ExpectNear(SceneAt(32, 32), {254, 0, 0, 255}, "inside the picture");
    // The picture covers y 16 to 47, so y 8 lies in the bar.
    ExpectNear(SceneAt(32, 8), {0, 0, 0, 255}, "the bar above it");
    renderer->DestroyVideoFrame(frame);
}

TEST_F(GLRendererTest, AlphaPlaneGivesAPremultipliedPicture) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->BeginFrame(true, 0);
    VideoFrame* frame = renderer->CreateVideoFrame(32, 32, true);
    UniformPlanes planes(32, 32, 81, 90, 240);
    const uint8_t* data[4] = {planes.y.data(), planes.u.data(), planes.v.data(), planes.a.data()};
    const int32_t strides[4] = {32, 16, 16, 32};
    renderer->DrawVideoFrameYUV(frame, data, strides);
    renderer->DrawVideoFrame(frame, nullptr, 0xFFFFFFFF, 0, 0, -1, 0);
    // Alpha 128 of 255 halves the red: 254 × 128 / 255 is about 127.
    ExpectNear(SceneAt(16, 16), {127, 0, 0, 255}, "half of the red over black");
    renderer->DestroyVideoFrame(frame);
}

TEST_F(GLRendererTest, TheLeftAndRightHalvesOfAFrameStayApart) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->BeginFrame(true, 0);
    VideoFrame* frame = renderer->CreateVideoFrame(16, 16, false);
    // Luma 16 is black and 235 white in limited range; chroma 128 adds no colour.
    UniformPlanes planes(16, 16, 16, 128, 128);
    for (size_t row = 0; row < 16; ++row)
        for (size_t x = 8; x < 16; ++x) planes.y[row * 16 + x] = 235;
    const uint8_t* data[4] = {planes.y.data(), planes.u.data(), planes.v.data(), nullptr};
    const int32_t strides[4] = {16, 8, 8, 0};
    renderer->DrawVideoFrameYUV(frame, data, strides);
    // Drawn at its own size from (10, 20), the picture spans x 10 to 25. The light half starts at
    // x 18, so 12 and 23 fall inside the two halves and 27 outside.
    renderer->DrawVideoFrame(frame, nullptr, 0xFFFFFFFF, 10, 20, -1, 0);
    ExpectNear(SceneAt(12, 24), {0, 0, 0, 255}, "dark half");
    ExpectNear(SceneAt(23, 24), {255, 255, 255, 255}, "light half: limited-range white");
    ExpectNear(SceneAt(27, 24), {0, 0, 0, 255}, "right of the picture");
    renderer->DestroyVideoFrame(frame);
}

} // namespace
