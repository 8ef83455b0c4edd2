// Skin 0 drawn through the renderer on OpenGL (Mesa under Xvfb): a rounded
// button shows its background inside the corner radius, the clear colour
// beyond it, and fades to its hover colour in 13 frames.

#include "SkinTestSupport.h"

#include "GLTestContext.h"
#include "PixelProbe.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/CssFace.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

// Reads pixels back from a button drawn with a real skin. SetUp builds the context, the renderer
// on it, and then the skin and a resolved button; the tests draw through DrawFrame and look at
// single pixels through ExpectColour. The fade advances with the frames drawn, so the number of
// DrawFrame calls decides the colour found.
constexpr int32_t kSkinShotSize = 200;
// Pure green reads the same with red and blue swapped; it must agree with kClearRgb.
constexpr uint32_t kSkinClear = 0x00FF00;
const std::array<int, 3> kClearRgb{0, 255, 0};
const std::array<int, 3> kButtonRgb{0x3d, 0x7e, 0xea};
const std::array<int, 3> kHoverRgb{0x5a, 0x94, 0xf0};
const UiRect kButtonRect{50, 50, 100, 40};

class SkinPixelTest : public ::testing::Test {
protected:
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    Skin skin;
    std::unique_ptr<BaseContainer> root;
    SkinnedProbe* button = nullptr;

    void SetUp() override {
        const char* source = std::getenv("TES_SOURCE_DIR");
        if (source == nullptr) GTEST_SKIP() << "TES_SOURCE_DIR is not set";
        SetUiScale(1.0f);
        context = std::make_unique<GLTestContext>(kSkinShotSize, kSkinShotSize);
        ASSERT_TRUE(context->IsReady()) << context->GetError();
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(kSkinShotSize, kSkinShotSize));
        // Without this the renderer would delete the graphics subsystem along with itself.
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(kSkinShotSize, kSkinShotSize), wxSize(kSkinShotSize, kSkinShotSize), viewport));
        renderer->SetClearColor(kSkinClear);

        RootPartName() = "skin0";
        skin.directory = std::string(source) + "/data/skins/0";
        LoadSkin(skin);
        root = std::make_unique<BaseContainer>();
        button = new SkinnedProbe("button");
        root->AddChild(button);
        button->ResolveSkin();
        ASSERT_TRUE(button->IsResolved());
    }

    // GoogleTest runs this after a skipped or failed SetUp too, so any of the pointers may still
    // be empty. The widgets go before the skin is emptied, and the shaders before the renderer and
    // the context they were made on.
    void TearDown() override {
        root.reset();
        LoadEmptySkin(skin);
        ReleaseSkinShaders();
        renderer.reset();
        context.reset();
    }

    void DrawFrame(bool hovered) {
        renderer->BeginFrame(true, 0);
        button->DrawBackground(true, hovered, false, false, -1, kButtonRect);
        renderer->EndBatch();
    }

    void ExpectColour(int32_t x, int32_t y, const std::array<int, 3>& expected, const std::string& what) {
        ExpectPixel(*renderer, x, y, expected, what, 2);
    }
};

TEST_F(SkinPixelTest, ARoundedButtonFillsInsideItsCornersOnly) {
    EXPECT_EQ(button->face.borderRadius, 6.0f);
    DrawFrame(false);
    ExpectColour(100, 70, kButtonRgb, "the centre");
    // The corner's circle is centred at (56, 56) with radius 6; this pixel's middle is about 7.8
    // away, so it keeps the clear colour.
    ExpectColour(50, 50, kClearRgb, "the corner pixel, beyond the radius");
    // The straight part of the edge runs from y = 56 to 84, so 70 is clear of both curves.
    ExpectColour(53, 70, kButtonRgb, "the left edge, between the corners");
}

TEST_F(SkinPixelTest, HoveringFadesTheButtonToItsHoverColourIn13Frames) {
    // One plain frame first, so that the fade starts from the unhovered colour.
    DrawFrame(false);
    for (int frame = 0; frame < 13; ++frame)
        DrawFrame(true);
    ExpectColour(100, 70, kHoverRgb, "the centre after 13 hovered frames");
}

} // namespace
