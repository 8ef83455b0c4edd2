// Pictures drawn through an open batch under OpenGL, where quads of one page
// texture and blend gather into one draw wherever nothing between them
// overlaps, whatever their tints: the frame is the one the same pictures
// drawn one by one make, byte for byte, whatever the tint, translucency,
// blend, scale, mirroring or rotation, and with pictures hanging over the
// target's edges. Under a turned projection the rasteriser interpolates the
// batch's vertex colour, constant over each quad, with a rounding of its own:
// a channel may come out one step from what the one-by-one draw's uniform
// colour gives, never more (a quad out of order differs by far more).

#include "RendererTestSupport.h"

#include "render/math/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 128, kHeight = 96;

// One picture drawn, as DrawSpriteScaled takes it.
struct Placed {
    int picture;
    float x, y, scale, alpha;
    uint32_t color;
    bool mirrored, additive;
    std::array<float, 9> transform;
};

struct Scene {
    const char* what;
    bool tinted, translucent, additive, scaled, mirrored, rotated, rotatedProjection;
};

class PictureBatchPixelTest : public GLRendererTest {
protected:
    void SetUp() override {
        Start(wxSize(kWidth, kHeight), wxSize(kWidth, kHeight));
        // Sizes that are no powers of two among them; premultiplied texels
        // of noise, some pictures opaque, some with alpha running across.
        const int32_t sizes[][2] = {{16, 16}, {13, 7}, {24, 19}, {5, 9}, {31, 12}, {8, 8}};
        std::mt19937 random(11);
        for (const auto& size : sizes) {
            const bool opaque = pictures.size() % 2 == 0;
            std::vector<uint8_t> pixels;
            for (int32_t y = 0; y < size[1]; ++y)
                for (int32_t x = 0; x < size[0]; ++x) {
                    const uint8_t alpha = opaque ? 255 : uint8_t(40 + 215 * x / std::max(size[0] - 1, 1));
                    for (int c = 0; c < 3; ++c)
                        pixels.push_back(uint8_t(random() % 256 * alpha / 255));
                    pixels.push_back(alpha);
                }
            pictures.emplace_back();
            widths.push_back(size[0]);
            ASSERT_TRUE(renderer->UploadSprite(pictures.back(), pixels.data(), size[0], size[1], 4,
                                               size[0] * 4, true));
        }
    }

    void TearDown() override {
        for (TSpriteRef& picture : pictures)
            renderer->ReleaseSprite(picture);
        GLRendererTest::TearDown();
    }

    // Pictures over the whole target and past its edges, overlapping often.
    std::vector<Placed> Place(const Scene& scene) const {
        std::mt19937 random(3);
        const uint32_t tints[] = {0xFFFFFF, 0x80FFFF, 0xFF4020, 0x3090C0};
        std::vector<Placed> placed;
        for (int i = 0; i < 160; ++i) {
            Placed p{int(random() % pictures.size()),
                     float(int(random() % (kWidth + 30)) - 15),
                     float(int(random() % (kHeight + 30)) - 15),
                     1.0f,
                     1.0f,
                     0xFFFFFF,
                     false,
                     false,
                     {1, 0, 0, 0, 1, 0, 0, 0, 1}};
            if (scene.tinted) p.color = tints[random() % 4];
            if (scene.translucent) p.alpha = 0.2f + 0.2f * float(random() % 5);
            if (scene.additive) p.additive = random() % 3 == 0;
            if (scene.scaled) p.scale = 0.4f + 0.35f * float(random() % 6);
            if (scene.mirrored) p.mirrored = random() % 2 == 0;
            if (scene.rotated) {
                const float angle = 0.3f * float(random() % 21), c = std::cos(angle), s = std::sin(angle);
                // About the picture's place, the 3 × 3 matrix in columns.
                p.transform = {c, s, 0, -s, c, 0, p.x - c * p.x + s * p.y, p.y - s * p.x - c * p.y, 1};
            }
            placed.push_back(p);
        }
        return placed;
    }

    std::vector<uint8_t> Draw(const Scene& scene, const std::vector<Placed>& placed, bool batched) {
        renderer->BeginFrame(true, 0);
        if (scene.rotatedProjection) {
            // The scene turned about its top-left corner: quads may no longer trade places.
            float projection[16], turn[16];
            std::copy(renderer->MvpMatrix(), renderer->MvpMatrix() + 16, projection);
            Matrix4RotationZ(turn, 0.5f);
            Matrix4MultiplyInPlace(projection, turn);
            renderer->SetMvpMatrix(projection);
        }
        if (batched) renderer->FlushBatch();
        for (const Placed& p : placed)
            renderer->DrawSpriteScaled(pictures[size_t(p.picture)], p.transform.data(), p.mirrored, p.color,
                                       nullptr, p.x, p.y, float(widths[size_t(p.picture)]), p.scale, p.alpha,
                                       p.additive);
        if (batched) renderer->EndBatch();
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        renderer->CurrentFramebuffer()->ReadPixels(pixels.data());
        return pixels;
    }

    std::vector<TSpriteRef> pictures;
    std::vector<int32_t> widths;
};

TEST_F(PictureBatchPixelTest, BatchedPicturesDrawTheFrameOfPicturesDrawnOneByOne) {
    const Scene scenes[] = {
        {"plain", false, false, false, false, false, false, false},
        {"tinted and translucent", true, true, false, false, false, false, false},
        {"additive among covering", true, true, true, false, false, false, false},
        {"scaled and mirrored", false, true, false, true, true, false, false},
        {"rotated", true, true, true, true, true, true, false},
        {"under a turned projection", true, true, false, true, false, false, true},
    };
    for (const Scene& scene : scenes) {
        const std::vector<Placed> placed = Place(scene);
        const std::vector<uint8_t> oneByOne = Draw(scene, placed, false);
        const std::vector<uint8_t> batched = Draw(scene, placed, true);
        const int allowed = scene.rotatedProjection ? 1 : 0;
        size_t differing = 0;
        for (size_t i = 0; i < batched.size(); ++i)
            differing += std::abs(int(batched[i]) - int(oneByOne[i])) > allowed;
        EXPECT_EQ(differing, 0u) << scene.what;
        EXPECT_NE(oneByOne, std::vector<uint8_t>(oneByOne.size(), oneByOne[0]))
            << scene.what << ": nothing drawn";
    }
}

} // namespace
