#pragma once

// Fixtures of the 2D renderer's tests: a renderer over the recording back
// end (geometry, uniforms, uploads) or over OpenGL in a hidden window
// (pixels), with the renderer's program-wide options put back afterwards.

#include "GLTestContext.h"
#include "RecordingGraphics.h"

#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/TTexturePage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline void ResetRenderOptions() {
    PassChains().clear();
    SetRenderBufferCount(0);
    SetTransitionShaderIndex(-1);
    SetAspectRatioUnlocked(false);
    SetMipmapping(false);
    SetPreallocatedTextureBudget(kDefaultPreallocatedTextureBudget);
    ScriptMatrix1().clear();
    SetShaderDrawCallbackHook(nullptr);
}

inline const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// width × height RGBA texels of one colour (0x00BBGGRR) and alpha.
inline std::vector<uint8_t> SolidPixels(int32_t width, int32_t height, uint32_t color, uint8_t alpha = 255) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = uint8_t(color);
        pixels[i + 1] = uint8_t(color >> 8);
        pixels[i + 2] = uint8_t(color >> 16);
        pixels[i + 3] = alpha;
    }
    return pixels;
}

// A renderer over the recording back end, its graphics started.
class RecordingRendererTest : public ::testing::Test {
protected:
    TGraphicsSubSystemRecording* graphics = nullptr; // the renderer deletes it
    std::unique_ptr<TRenderer> renderer;
    TRect viewport;

    // Before SetUp: the device limit the renderer will see, the compression switch.
    int32_t maxTextureSize = 8192;
    bool textureCompression = false;
    // Small, so the recording targets' pixels stay cheap to clear.
    wxSize surface{320, 180};
    wxSize render{320, 180};

    void SetUp() override {
        ResetRenderOptions();
        graphics = new TGraphicsSubSystemRecording;
        graphics->SetMaxTextureSizeOverride(maxTextureSize);
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, textureCompression, wxSize(1280, 720));
        ASSERT_TRUE(renderer->InitSurface(surface, render, viewport));
    }

    void TearDown() override {
        renderer.reset();
        ResetRenderOptions();
    }

    RecordingTexture* PageTexture(int32_t index) const {
        const TTexturePage* page = TextureList()[size_t(index)];
        return page->texture != nullptr ? static_cast<RecordingTexture*>(page->texture->texture) : nullptr;
    }

    // x, y of each of the draw's first count vertices, stride floats apart.
    static std::vector<float> Positions(const RecordedDraw& draw, size_t stride = 4, size_t count = 4) {
        const std::vector<float> floats = draw.VertexFloats();
        std::vector<float> out;
        for (size_t i = 0; i < count; ++i) {
            out.push_back(floats[i * stride]);
            out.push_back(floats[i * stride + 1]);
        }
        return out;
    }

    // The floats of a recorded draw's "name" uniform.
    static std::vector<float> Uniform(const RecordedDraw& draw, const char* name) {
        const auto found = draw.uniforms.find(name);
        return found != draw.uniforms.end() ? found->second.floats : std::vector<float>();
    }
};

// A renderer over OpenGL in a hidden window of the surface size.
class GLRendererTest : public ::testing::Test {
protected:
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    TRect viewport;

    void Start(wxSize surface, wxSize render, int32_t maxTextureSize = 0, bool textureCompression = false) {
        ResetRenderOptions();
        context = std::make_unique<GLTestContext>(surface.width, surface.height);
        ASSERT_TRUE(context->IsReady()) << context->GetError();
        context->GetGraphics().SetMaxTextureSizeOverride(maxTextureSize);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, textureCompression, surface);
        renderer->SetOwnsGraphicsSubSystem(false);
        ASSERT_TRUE(renderer->InitSurface(surface, render, viewport));
    }

    void TearDown() override {
        renderer.reset();
        context.reset();
        ResetRenderOptions();
    }

    // RGB of the back buffer at (x, y), y from the top.
    std::array<int, 3> BackBufferAt(int32_t x, int32_t y) {
        uint8_t rgb[3] = {};
        TGraphicsSubSystemGL& graphics = context->GetGraphics();
        graphics.BindBackBuffer();
        graphics.ReadPixels(x, graphics.GetBackBufferHeight() - 1 - y, 1, 1, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    // RGBA of the current slot's scene target at (x, y), y from the top.
    std::array<int, 4> SceneAt(int32_t x, int32_t y) {
        uint8_t rgba[4] = {};
        TFramebuffer* target = renderer->CurrentFramebuffer();
        target->ReadPixelsRect(rgba, x, target->GetHeight() - 1 - y, 1, 1);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
};

template <size_t N>
void ExpectNear(const std::array<int, N>& actual, const std::array<int, N>& expected,
                const std::string& what) {
    for (size_t c = 0; c < N; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1) << what << ", channel " << c;
}
