// The renderer's surface on the recording back end: letterboxing and
// widening, refused render sizes, render-target slots, the vertex ring and
// index lists, and the pixel buffers it lends.

#include "RenderTestSupport.h"
#include "RendererTestSupport.h"

#include "render/backend/TBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using RendererSurfaceTest = RecordingRendererTest;

TEST_F(RendererSurfaceTest, LetterboxAndWidening) {
    struct Case {
        const char* what;
        wxSize surface;
        wxSize render;
        bool unlocked;
        TRect viewport;
        wxSize target;
    };
    // In the first row 1920 / 1280 = 1.5 and 720 * 1.5 = 1080, which leaves (1200 - 1080) / 2 = 60
    // rows above and below. Unlocked, the viewport is the whole surface and the target grows
    // instead: 1280 * 1200 / 1920 = 800 rows.
    const std::vector<Case> cases = {
        {"wider surface", {1920, 1200}, {1280, 720}, false, TRect(0, 60, 1920, 1080), {1280, 720}},
        {"same aspect", {1600, 900}, {1280, 720}, false, TRect(0, 0, 1600, 900), {1280, 720}},
        {"taller surface", {1280, 1024}, {1280, 720}, false, TRect(0, 152, 1280, 720), {1280, 720}},
        {"pillarbox", {400, 200}, {200, 200}, false, TRect(100, 0, 200, 200), {200, 200}},
        {"unlocked, heightened", {1920, 1200}, {1280, 720}, true, TRect(0, 0, 1920, 1200), {1280, 800}},
        {"unlocked, widened", {400, 200}, {200, 200}, true, TRect(0, 0, 400, 200), {400, 200}},
    };
    for (const Case& c : cases) {
        // A global option, not one of the renderer's, so it has to be set before SetSurface works
        // out the sizes.
        SetAspectRatioUnlocked(c.unlocked);
        TRect out;
        renderer->SetSurface(c.surface, c.render, out);
        EXPECT_EQ(out, c.viewport) << c.what;
        EXPECT_EQ(renderer->Viewport(), c.viewport) << c.what;
        EXPECT_EQ(wxSize(renderer->TargetWidth(), renderer->TargetHeight()), c.target) << c.what;
        // Render and target size must both follow the widening. If one kept the size asked for,
        // drawing code would lay out for a scene of another size than the target.
        EXPECT_EQ(wxSize(renderer->RenderWidth(), renderer->RenderHeight()), c.target) << c.what;
        EXPECT_EQ(renderer->CurrentFramebuffer()->GetWidth(), c.target.width) << c.what;
        EXPECT_EQ(renderer->SurfaceWidth(), c.surface.width) << c.what;
        EXPECT_EQ(graphics->GetBackBufferHeight(), c.surface.height) << c.what;
    }
}

TEST_F(RendererSurfaceTest, ARefusedRenderSizeKeepsTargetsAndSizesAndWarnsOncePerChange) {
    // Kept to show by address that the refused size did not even replace the target with an equal
    // one.
    TFramebuffer* scene = renderer->CurrentFramebuffer();
    LogCapture log;
    TRect out;
    const char* warning = "Maximum texture size (8192x8192) is too low for widescreen support.";
    renderer->SetSurface(wxSize(1920, 1080), wxSize(9000, 5000), out);
    // The same refused size again adds no second warning, so a caller repeating it does not fill
    // the log.
    renderer->SetSurface(wxSize(1920, 1080), wxSize(9000, 5000), out);
    EXPECT_EQ(CountOf(log.Text(), warning), 1);
    EXPECT_EQ(renderer->CurrentFramebuffer(), scene);
    EXPECT_EQ(scene->GetWidth(), 320);
    EXPECT_EQ(wxSize(renderer->RenderWidth(), renderer->RenderHeight()), wxSize(320, 180));
    EXPECT_EQ(wxSize(renderer->TargetWidth(), renderer->TargetHeight()), wxSize(320, 180));
    // 9100 is refused too, but it is a new size and is reported anew. The 640 by 360 after it
    // shows that a refusal does not block later changes.
    renderer->SetSurface(wxSize(1920, 1080), wxSize(9100, 5000), out);
    EXPECT_EQ(CountOf(log.Text(), warning), 2);
    renderer->SetSurface(wxSize(1920, 1080), wxSize(640, 360), out);
    EXPECT_EQ(renderer->CurrentFramebuffer()->GetWidth(), 640);
    EXPECT_EQ(renderer->RenderWidth(), 640);
}

TEST_F(RendererSurfaceTest, SlotsKeepTheirOwnSizes) {
    const int32_t slot = renderer->AddRenderTarget();
    EXPECT_EQ(slot, 1);
    renderer->SetCurrentTarget(slot);
    TRect out;
    // Acts on the current slot alone: slot 1 becomes 300 wide while slot 0 keeps its 320.
    renderer->SetSurface(wxSize(300, 200), wxSize(300, 200), out);
    EXPECT_EQ(renderer->TargetWidth(), 300);
    renderer->SetCurrentTarget(0);
    EXPECT_EQ(renderer->TargetWidth(), 320);
    // There is no slot 7, so the request is ignored and slot 0 stays current.
    renderer->SetCurrentTarget(7);
    EXPECT_EQ(renderer->CurrentTarget(), 0);
}

TEST_F(RendererSurfaceTest, TheVertexRingComesBackAfterFiftyBuffers) {
    TBuffer* first = renderer->NextVertexBuffer();
    // Starts at 1 because first was already taken. After kVertexRingSize calls in all, the next
    // one hands out the first buffer again, so a caller must not count on its vertices staying
    // there longer than one round.
    for (int i = 1; i < TRenderer::kVertexRingSize; ++i)
        EXPECT_NE(renderer->NextVertexBuffer(), first) << i;
    EXPECT_EQ(renderer->NextVertexBuffer(), first);
}

TEST_F(RendererSurfaceTest, QuadIndicesGrowOnlyWhenAskedForMore) {
    renderer->EnsureQuadIndices(9000);
    const uint32_t id = graphics->GetBoundBuffer(true);
    RecordingBuffer* buffer = graphics->FindBuffer(id);
    ASSERT_NE(buffer, nullptr);
    const int32_t uploads = buffer->GetUploadCount();
    // Something else is done with the device in between; the smaller request must still leave the
    // index list bound although it uploads nothing.
    graphics->BindBackBuffer();
    renderer->EnsureQuadIndices(10);
    EXPECT_EQ(buffer->GetUploadCount(), uploads);
    EXPECT_EQ(graphics->GetBoundBuffer(true), id);
    // One quad more than the list holds forces a new upload into the same buffer object, so its id
    // and the pointer kept above remain valid.
    renderer->EnsureQuadIndices(9001);
    EXPECT_EQ(buffer->GetUploadCount(), uploads + 1);
    ASSERT_EQ(buffer->GetBytes().size(), size_t(9001 * 6 * 4));
    uint32_t last[6];
    // Quad 9000 is the last one and its corners start at 9000 * 4 = 36000. It is split into two
    // triangles, corners 0, 1, 2 and 0, 2, 3, stored as 32-bit indices.
    std::memcpy(last, buffer->GetBytes().data() + 9000 * 6 * 4, sizeof(last));
    EXPECT_EQ(std::vector<uint32_t>(last, last + 6),
              (std::vector<uint32_t>{36000, 36001, 36002, 36000, 36002, 36003}));
}

TEST_F(RendererSurfaceTest, PixelBuffersStartAtTheirSizesAndGrowOnRequest) {
    EXPECT_EQ(renderer->SharedPictureBuffer().capacity, 100000);
    EXPECT_EQ(renderer->LightMapBuffer().capacity, 4096);
    EXPECT_EQ(renderer->EnsureLightMapBuffer(5000).capacity, 5000);
    // Asking for less never shrinks the buffer, so it still holds 5000.
    EXPECT_EQ(renderer->EnsureLightMapBuffer(100).capacity, 5000);
    // The two buffers trade places: the grown one becomes the previous and the other comes forward
    // at its first size of 4096. Growing one does not grow the other.
    renderer->SwapLightMapBuffers();
    EXPECT_EQ(renderer->PreviousLightMapBuffer().capacity, 5000);
    EXPECT_EQ(renderer->LightMapBuffer().capacity, 4096);
    ASSERT_NE(renderer->ScreenCaptureBuffer(), nullptr);
    // Three bytes a pixel: 320 * 180 * 3 = 172800.
    EXPECT_EQ(renderer->ScreenCaptureBuffer()->capacity, 320 * 180 * 3);
}

TEST_F(RendererSurfaceTest, AHeldScreenPictureKeepsItsPixelsThroughAResize) {
    renderer->BeginFrame(true, 0);
    renderer->CaptureScreen(true);
    uint8_t* held = renderer->ScreenPicture().GetPixelData();
    ASSERT_NE(held, nullptr);
    TRect out;
    // The surface grows but the render size stays. The capture buffer follows the surface, while
    // the held picture keeps the pixels it was captured with.
    renderer->SetSurface(wxSize(640, 360), wxSize(320, 180), out);
    ASSERT_NE(renderer->ScreenCaptureBuffer(), nullptr);
    EXPECT_EQ(renderer->ScreenCaptureBuffer()->capacity, 640 * 360 * 3);
    held = renderer->ScreenPicture().GetPixelData();
    ASSERT_NE(held, nullptr);
    // Writes the picture's full old size, so a memory checker would report it if the resize had
    // freed or shortened the pixels.
    std::memset(held, 7, 320 * 180 * 3); // still the picture's, not freed
    EXPECT_TRUE(renderer->IsScreenPictureHeld());
    // With true the held picture is let go as well, and its pixel pointer becomes null.
    renderer->ReleaseScreenCapture(true);
    EXPECT_EQ(renderer->ScreenPicture().GetPixelData(), nullptr);
}

TEST(RendererStartTest, ADeviceThatCannotStartCreatesNothing) {
    ResetRenderOptions();
    auto* graphics = new TGraphicsSubSystemRecording;
    // Has to be set before InitSurface, which is where the device is started and the failure comes
    // back.
    graphics->SetInitResult(false);
    SetGraphicsSubSystem(graphics);
    TRenderer renderer(false, 0, true, true, false, wxSize(1280, 720));
    TRect viewport;
    EXPECT_FALSE(renderer.InitSurface(wxSize(1280, 720), wxSize(1280, 720), viewport));
    EXPECT_FALSE(renderer.GraphicsReady());
    EXPECT_EQ(graphics->CountCalls("CreateFramebuffer"), 0);
    // These two come from the constructor's arguments, so they can be read although the device
    // failed to start.
    EXPECT_TRUE(renderer.FullscreenRequested());
    EXPECT_TRUE(renderer.IsResizeable());
    EXPECT_EQ(renderer.MaxTextureSize(), 16348);
}

} // namespace
