// One frame through the joined renderer on OpenGL under the virtual display:
// PNG pictures loaded through the picture classes (one on the main thread,
// one by a preloader thread), a TrueType text and a bitmap font's picture
// drawn through the renderer's text host, the frame composed onto the back
// buffer and read back through the renderer's screen capture.

#include "GLTestContext.h"
#include "PreloadWait.h"
#include "TextTestSupport.h"

#include "platform/tests/ScratchDir.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "render/renderer/TRenderer.h"

#include <array>

using namespace texttest;

namespace {

// Surface, window and viewport share this one size, so the coordinates a picture is drawn at are
// also its coordinates in the captured frame.
constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 64;

using Rgb = std::array<int32_t, 3>;

// Builds the GL context first and the renderer on top of it. A skip in SetUp leaves the later
// pointers null; TearDown still runs then, and resetting a null unique_ptr does nothing.
class RendererEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsPresent()) GTEST_SKIP() << "DejaVu fonts are not installed";
        context = std::make_unique<GLTestContext>(kWidth, kHeight);
        if (!context->IsReady()) GTEST_SKIP() << context->GetError();
        renderer = std::make_unique<TRenderer>(false, 2, false, false, false, wxSize(kWidth, kHeight));
        // The renderer must not take the graphics subsystem with it when it goes, because TearDown
        // destroys the renderer before the context.
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(kWidth, kHeight), wxSize(kWidth, kHeight), viewport));
        ASSERT_EQ(viewport, TRect(0, 0, kWidth, kHeight));
    }
    void TearDown() override {
        // Order matters: the text code's device objects go while renderer and context still exist,
        // then the renderer, and the context last.
        ReleaseTextDeviceObjects();
        renderer.reset();
        context.reset();
    }

    // An opaque PNG of one colour, written by the picture classes' own writer.
    wxString SolidPng(const std::string& name, int32_t size, uint8_t r, uint8_t g, uint8_t b) {
        TPictureIO picture;
        picture.SetSize(size, size);
        picture.SetAlpha(true);
        // EXPECT rather than ASSERT, because this helper returns a value and ASSERT macros only
        // work in functions returning void.
        EXPECT_TRUE(picture.Allocate(true));
        for (int32_t y = 0; y < size; ++y) {
            // The row pointer is fetched afresh for each y, so padding between rows does not
            // matter; within a row WritePixel returns the place of the next pixel.
            uint8_t* p = picture.GetRow(y);
            for (int32_t x = 0; x < size; ++x)
                p = picture.WritePixel(p, r, g, b, 255);
        }
        const wxString path = wxString::FromCStr((dir / name).c_str());
        EXPECT_TRUE(picture.SaveImage(path, false)) << name;
        return path;
    }

    static Rgb At(const TPictureIO& shot, int32_t x, int32_t y) {
        // The capture is read as three bytes a pixel without alpha, so x = 16 starts 48 bytes into
        // its row.
        const uint8_t* p = shot.GetRow(y) + size_t(x) * 3;
        return {p[0], p[1], p[2]};
    }

    // Declared first and therefore destroyed last, after the renderer and context.
    ScratchDir dir;
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
};

} // namespace

TEST_F(RendererEndToEnd, PicturesAndTextReachTheComposedFrame) {
    TPictureIO red(TSprite(SolidPng("red.png", 16, 255, 0, 0)), false);
    red.SetPosition(wxPoint(8, 8));
    TPictureIO green(TSprite(SolidPng("green.png", 16, 0, 255, 0)), false);
    green.SetPosition(wxPoint(32, 8));
    const wxString bluePath = SolidPng("blue.png", 8, 0, 0, 255);

    // The green picture goes through a preloader thread before the frame.
    TPicturePreloadQueue* queue = renderer->PictureRegistry();
    ASSERT_NE(queue, nullptr);
    // The queue takes a pointer to a local picture, so green has to stay alive while the preloader
    // may work on it. Waiting for the decoded state before the frame proves that the pixels came
    // from the thread and not from Draw.
    queue->Queue(&green);
    queue->Resume();
    ASSERT_TRUE(WaitForPreloadState(green, kPreloadDecoded));
    EXPECT_NE(green.GetPreloader(), nullptr);

    auto font = std::make_unique<TFreetypeFont>();
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0xffffffffu, false, 0, false, 40, 0, wxPoint(), 0));
    TTextDrawHost& host = GetTextDrawHost();
    EXPECT_NE(&host, &DefaultTextDrawHost()) << "text draws through the renderer while it exists";
    std::unique_ptr<TFontPicture> letters = host.CreateFontPicture(TSprite(bluePath));
    ASSERT_TRUE(letters->LoadPixels());
    ASSERT_EQ(letters->GetWidth(), 8);
    const uint8_t* decoded = letters->GetPixels();
    // The pixels are copied into a vector of their own before the call, so the argument does not
    // depend on memory the picture holds. Four bytes a pixel make 8 * 8 * 4 = 256 bytes.
    letters->SetPixelsAndCreateTexture(std::vector<uint8_t>(decoded, decoded + 8 * 8 * 4), 8, 8);
    ASSERT_TRUE(letters->HasTexture());

    renderer->BeginFrame(true, 0);
    red.Draw(nullptr, -1, nullptr, 1.0f, 1.0f);
    green.Draw(nullptr, -1, nullptr, 1.0f, 1.0f);
    EXPECT_EQ(green.GetPreloadStateRaw(), kPreloadFinished)
        << "its texture was made from the thread's pixels";
    font->RenderString(64, 4, "I", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    host.BeginBatch();
    // The cell covers x 100 to 107 and y 40 to 47, which puts the probe at (104, 44) inside it and
    // the one at (109, 44) outside. The white tint leaves the blue as it is.
    letters->DrawInRect(TRect(0, 0, 8, 8), 100, 40, 0xFFFFFF, 1.0f);
    host.EndBatch();
    renderer->DrawFrame(false, true);

    TPictureIO shot;
    ASSERT_TRUE(renderer->CaptureScreenTo(shot));
    ASSERT_EQ(shot.GetWidth(), kWidth);
    const GlyphRecord& bar = font->GetGlyph('I');
    // The probe aims at the middle of the glyph's box. Downwards, 4 plus the ascent is the
    // baseline, taking off bearingY gives the top edge, and half the box height leads to the
    // centre.
    const int32_t glyphX = 64 + bar.bearingX + (bar.x1 - bar.x0) / 2;
    const int32_t glyphY = 4 + font->GetMaximumAscent() - bar.bearingY + (bar.y1 - bar.y0) / 2;
    struct Probe {
        const char* what;
        int32_t x, y;
        Rgb rgb;
    };
    // A 16 pixel picture at 8 ends at 23, so (23, 23) is still red. The green one starts at 32,
    // which leaves x = 28 in the gap with the black background.
    const Probe probes[] = {
        {"main-thread picture", 16, 16, {255, 0, 0}},
        {"its last pixel", 23, 23, {255, 0, 0}},
        {"preloaded picture", 40, 16, {0, 255, 0}},
        {"between them", 28, 16, {0, 0, 0}},
        {"below them", 16, 30, {0, 0, 0}},
        {"TrueType glyph", glyphX, glyphY, {255, 255, 255}},
        {"beside the glyph", glyphX + 12, glyphY, {0, 0, 0}},
        {"bitmap font cell", 104, 44, {0, 0, 255}},
        {"past the cell", 109, 44, {0, 0, 0}},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(At(shot, probe.x, probe.y), probe.rgb) << probe.what;
    // Stops the preloader while the pictures it was given still exist; they are destroyed when the
    // test body ends.
    queue->Suspend();
}
