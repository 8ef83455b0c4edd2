// The draw pass under OpenGL, where consecutive pictures share the
// renderer's batches: the frame it draws is the one the same pictures drawn
// one by one make, pixel for pixel, with overlaps, tints, translucency,
// additive blending and a picture with a shader of its own between them.

#include "GLTestContext.h"
#include "game/entities/tests/EntityScope.h"

#include "data/store/TSprite.h"
#include "game/scenes/SceneSystems.h"
#include "platform/tests/ScratchDir.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/backend/TShader.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "render/tests/PictureFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Used for the context, the surface and the size of the captured frame. The drawn pictures stay
// inside it: the furthest right, 16 wide at x 36, ends at 52 of 96, and the lowest, 14 high at y
// 22, ends at 36 of 64.
constexpr int32_t kWidth = 96, kHeight = 64;
// Passed to the direct draws, while the entities carry a default RTransform. The two frames can
// match only as long as that default moves nothing.
const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// One entity of the scene, in drawn order.
struct Drawn {
    // Index into files, so it follows the order of the WritePicture calls in SetUp: 0 is a.png, 1
    // is b.png and 2 is c.png.
    int picture;
    int32_t x, y;
    RColor color;
    bool ownShader;
    bool additive;
};

// Draws one list of Drawn records in two ways on the same renderer: straight through
// TPictureIO::Draw, and as entities through DrawSceneEntities. The entities hold raw pointers to
// the pictures and the shader, which the fixture owns, so these have to outlive the scope.
class SceneBatchPixelTest : public testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<GLTestContext>(kWidth, kHeight);
        // A skip here ends SetUp and the test body does not run, but TearDown still does. It then
        // resets pointers that were never filled, which does nothing.
        if (!context->IsReady()) GTEST_SKIP() << context->GetError();
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(kWidth, kHeight));
        // The graphics subsystem stays with the context, which still creates the shader from it
        // below and is released after the renderer.
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(kWidth, kHeight), wxSize(kWidth, kHeight), viewport));
        shader.reset(context->GetGraphics().CreateShader());
        ASSERT_TRUE(shader->LoadByName("textured.bin"));
        shader->SetFloat("depth", 0);
        // Opaque, translucent and a gradient of alpha, each its own colours.
        WritePicture("a.png", 12, 12, [](int, int) { return std::array<uint8_t, 4>{220, 40, 30, 255}; });
        // Alpha 128 is about half, so what lies beneath shows through and a change in the drawing
        // order changes the pixels.
        WritePicture("b.png", 10, 14, [](int, int) { return std::array<uint8_t, 4>{20, 200, 60, 128}; });
        // The factors keep each channel within a byte over 16 by 8 texels: red reaches 15 * 16 =
        // 240, green 7 * 30 = 210 and alpha 40 + 15 * 13 = 235.
        WritePicture("c.png", 16, 8, [](int x, int y) {
            return std::array<uint8_t, 4>{uint8_t(x * 16), uint8_t(y * 30), 200, uint8_t(40 + x * 13)};
        });
    }

    void TearDown() override {
        // Users go before what they use: the entities point to the pictures and the shader, and
        // these were made while the renderer and the context existed.
        scope.reset();
        pictures.clear();
        shader.reset();
        renderer.reset();
        context.reset();
    }

    template <class Texel>
    void WritePicture(const std::string& name, int32_t width, int32_t height, Texel texel) {
        PngSpec spec;
        spec.width = width;
        spec.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Four bytes for a texel, row after row from y = 0, which is the layout collected
                // in spec.rows.
                const std::array<uint8_t, 4> value = texel(x, y);
                spec.rows.insert(spec.rows.end(), value.begin(), value.end());
            }
        work.Write(name, EncodePng(spec));
        files.push_back(wxString::FromStdString(work / name));
    }

    // Makes a new picture for each call, even when the file repeats. The pictures therefore line
    // up with the scene, pictures[i] belonging to scene[i], and the direct loop in the test relies
    // on that. The returned reference survives growth of the vector, since only the unique_ptr
    // moves and not the picture.
    TPictureIO& PictureFor(const Drawn& drawn) {
        TSprite sprite{files[size_t(drawn.picture)]};
        sprite.SetPosition(wxPoint(drawn.x, drawn.y));
        pictures.push_back(std::make_unique<TPictureIO>(sprite, false));
        pictures.back()->SetBlend(drawn.additive);
        return *pictures.back();
    }

    // The root first, then its children in the order given (their keys rise).
    uint32_t MakeScene(const std::vector<Drawn>& scene) {
        uint32_t root = 0;
        for (size_t i = 0; i < scene.size(); ++i) {
            // Parent -1 makes an entity without a parent. The keys are i - 1, so the root gets -1
            // and the children 0, 1, 2 and so on, which turns list order into drawing order.
            const uint32_t entity = scope->Make(i == 0 ? -1 : int64_t(root), float(i) - 1.0f);
            if (i == 0) root = entity;
            scope->Add(entity, RSprite{&PictureFor(scene[i])});
            scope->Add(entity, scene[i].color);
            scope->Add(entity, RTransform());
            scope->Add(entity, ERenderable());
            scope->Add(entity, EActive());
            // The component is the bare pointer, so removing the entity leaves the shader to the
            // fixture.
            if (scene[i].ownShader) scope->Add<TShader*>(entity, shader.get());
        }
        return root;
    }

    // The scene target's pixels, rows from the bottom.
    std::vector<uint8_t> Capture() {
        // Four bytes per pixel: 96 * 64 * 4 = 24576.
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        renderer->CurrentFramebuffer()->ReadPixels(pixels.data());
        return pixels;
    }

    // Red goes in the lowest byte and fractions are cut off, not rounded: {1, 0.5, 0.25} gives
    // 255, 127 and 63, packed as 0x3F7FFF. Alpha is left out because Draw takes it separately.
    // Channels must lie in 0 to 1, as a larger value would spill into the next byte.
    static uint32_t Packed(const RColor& c) {
        const auto channel = [](float v) { return uint32_t(int32_t(v * 255.0f)); };
        return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16;
    }

    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    std::unique_ptr<TShader> shader;
    ScratchDir work;
    std::vector<wxString> files;
    std::vector<std::unique_ptr<TPictureIO>> pictures;
    std::unique_ptr<EntityScope> scope = std::make_unique<EntityScope>();
};

TEST_F(SceneBatchPixelTest, TheBatchedPassDrawsTheFrameOfPicturesDrawnOneByOne) {
    const RColor white{1, 1, 1, 1};
    // Each picture overlaps the one before it, so a wrong order shows in the pixels. The shader at
    // index 5 and the additive pair at 7 and 8 have ordinary pictures on both sides, which makes
    // the pass change its state and change it back in mid-scene.
    const std::vector<Drawn> scene = {
        {0, 0, 0, white, false, false},
        {1, 6, 4, white, false, false},
        {2, 10, 2, white, false, false},
        {0, 14, 8, RColor{1, 0.5f, 0.25f, 1}, false, false},
        {1, 16, 6, RColor{1, 1, 1, 0.6f}, false, false},
        {2, 20, 10, white, true, false},
        {0, 24, 12, white, false, false},
        {2, 26, 14, white, false, true},
        {1, 30, 16, white, false, true},
        {0, 34, 18, white, false, false},
        {2, 36, 20, RColor{0.2f, 1, 1, 0.8f}, false, false},
        {1, 40, 22, white, false, false},
    };
    const uint32_t root = MakeScene(scene);
    // Run once ahead of both passes, so no update falls between the two frames that are compared.
    UpdateSceneEntities(0, nullptr);

    // The same arguments as for the second frame, leaving the way of drawing as the one
    // difference.
    renderer->BeginFrame(true, 0);
    for (size_t i = 0; i < scene.size(); ++i)
        pictures[i]->Draw(kIdentity, int32_t(Packed(scene[i].color)),
                          scene[i].ownShader ? shader.get() : nullptr, scene[i].color.a, 1.0f);
    const std::vector<uint8_t> oneByOne = Capture();

    renderer->BeginFrame(true, 0);
    DrawSceneEntities(root);
    EXPECT_FALSE(renderer->IsBatching()) << "the pass leaves no batch open";
    const std::vector<uint8_t> batched = Capture();

    // Has to stop the test on a mismatch, because the loop below indexes both vectors by the size
    // of one.
    ASSERT_EQ(batched.size(), oneByOne.size());
    // Counts bytes, so one wrong pixel can add up to four. A failure prints this number and not
    // two whole frames.
    size_t differing = 0;
    for (size_t i = 0; i < batched.size(); ++i)
        differing += batched[i] != oneByOne[i];
    EXPECT_EQ(differing, 0u);
    // Two blank frames would also be equal. This fails when each byte of the frame has the value
    // of the first one, as in an empty picture.
    EXPECT_NE(oneByOne, std::vector<uint8_t>(oneByOne.size(), oneByOne[0])) << "the pictures were drawn";
}

} // namespace
