#pragma once

// The fixture of the toolkit's pixel tests with skin 0 (or the editor's
// skin 2): an OpenGL context
// (Mesa under Xvfb), a renderer of 400 × 300 cleared to green and a root
// container; frames are drawn on demand and read back pixel by pixel.

#include "SkinTestSupport.h"

#include "GLTestContext.h"
#include "PixelProbe.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiScale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 300;
constexpr uint32_t kClear = 0x00FF00;

class SkinZeroPixelTest : public ::testing::Test {
protected:
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    Skin skin;
    std::unique_ptr<BaseContainer> root;
    std::string source;

    void SetUp() override {
        const char* dir = std::getenv("TES_SOURCE_DIR");
        if (dir == nullptr) GTEST_SKIP() << "TES_SOURCE_DIR is not set";
        source = dir;
        SetUiScale(1.0f);
        context = std::make_unique<GLTestContext>(kWidth, kHeight);
        ASSERT_TRUE(context->IsReady()) << context->GetError();
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(kWidth, kHeight));
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(kWidth, kHeight), wxSize(kWidth, kHeight), viewport));
        renderer->SetClearColor(kClear);
        LoadSkinZero(1.0f);
    }

    void TearDown() override {
        root.reset();
        if (renderer) LoadEmptySkin(skin);
        ReleaseSkinShaders();
        renderer.reset();
        context.reset();
        SetUiScale(1.0f);
    }

    void LoadSkinZero(float scale) { LoadShippedSkin("0", scale); }

    // A shipped skin by its folder's name: "0" (the player's) or "2" (the
    // editor's).
    void LoadShippedSkin(const std::string& folder, float scale) {
        RootPartName() = "skin0";
        skin.directory = source + "/data/skins/" + folder;
        skin.SetScale(scale);
        LoadSkin(skin);
        root = std::make_unique<BaseContainer>();
        root->SetSize(kWidth, kHeight);
    }

    void DrawFrame() {
        renderer->BeginFrame(true, 0);
        root->Draw();
        renderer->EndBatch();
    }

    void Expect(int32_t x, int32_t y, const std::array<int, 3>& expected, const std::string& what,
                int tolerance) {
        ExpectPixel(*renderer, x, y, expected, what, tolerance);
    }
};
