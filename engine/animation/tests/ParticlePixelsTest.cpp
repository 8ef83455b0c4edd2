// Particle systems drawn on OpenGL (Mesa under the virtual display), read
// back from the scene target: the particle shader turns, scales and tints
// the quads, premultiplied, blended normally or added.
#include <gtest/gtest.h>

#include "ParticleTestSupport.h"
#include "data/store/TTesObjRef.h"

using namespace particletest;

namespace {

// Blue is the high byte of a colour given to the renderer, not the low one.
constexpr uint32_t kBlue = 0xFF0000;

class ParticlePixelsTest : public ParticleGLTest {
protected:
    void SetUp() override {
        Start(wxSize(64, 64), wxSize(64, 64));
        renderer->BeginFrame(true, 0);
    }
    // A white picture as the system's one image.
    std::unique_ptr<ParticleNode> WhiteSystem() {
        // The texel is multiplied by the particle's colour, so on white the scene reads back the
        // particle's own colour. The default frame of OneFrameSystem is removed first, to leave
        // the loaded picture as frame 0.
        auto node = OneFrameSystem();
        node->frames.clear();
        node->LoadImages({SolidPicture(dir, "white.png", 8, 8, 255, 255, 255)});
        EXPECT_EQ(node->frames.size(), 1u);
        return node;
    }

    ScratchDir dir;
};

TEST_F(ParticlePixelsTest, AParticleIsASquareOfItsColourAroundItsPosition) {
    auto node = WhiteSystem();
    // Size 8 around (20, 30) covers x 16 to 24 and y 26 to 34; the probes at 25 and 35 lie just
    // outside.
    node->particles.push_back(LiveParticle(20, 30, 8, 255, 0, 0));
    node->Render(particletest::kIdentity, TTesObjRef(), 1);
    ExpectNear(SceneAt(20, 30), {255, 0, 0, 255}, "its middle");
    ExpectNear(SceneAt(17, 27), {255, 0, 0, 255}, "inside its top left");
    ExpectNear(SceneAt(25, 30), {0, 0, 0, 255}, "right of it");
    ExpectNear(SceneAt(20, 35), {0, 0, 0, 255}, "below it");
}

TEST_F(ParticlePixelsTest, ScaleAndRotationTurnTheQuadAboutItsPosition) {
    auto node = WhiteSystem();
    // 20 × 4, scaled by half and turned a quarter: 2 wide, 10 high.
    Particle p = LiveParticle(32, 32, 4, 0, 255, 0);
    // The aspect is height over width, so 4 / 0.2 gives a width of 20. It is set after loading,
    // since LoadImages derives it from the picture.
    node->frames[0].aspect = 0.2f;
    p.scale = 0.5f;
    p.rotation = 1.5707964f;
    node->particles.push_back(p);
    node->Render(particletest::kIdentity, TTesObjRef(), 1);
    // The turned quad covers x 31 to 33 and y 27 to 37; unturned, at half scale, it would have
    // covered (36, 32).
    ExpectNear(SceneAt(32, 28), {0, 255, 0, 255}, "above the middle");
    ExpectNear(SceneAt(32, 35), {0, 255, 0, 255}, "below the middle");
    ExpectNear(SceneAt(36, 32), {0, 0, 0, 255}, "where it lay unturned");
}

TEST_F(ParticlePixelsTest, HalfOpacityBlendsOverTheScene) {
    renderer->FillRect(TRect(0, 0, 64, 64), kBlue, 1.0f);
    auto node = WhiteSystem();
    Particle p = LiveParticle(32, 32, 8, 255, 0, 0);
    p.alpha = 0.5f;
    node->particles.push_back(p);
    // The opaque fill must be in the scene before the particles are; landing after them it would
    // leave plain blue.
    node->Render(particletest::kIdentity, TTesObjRef(), 1);
    renderer->EndBatch();
    ExpectNear(SceneAt(32, 32), {127, 0, 127, 255}, "half red over half blue");
}

TEST_F(ParticlePixelsTest, AdditiveParticlesAddToTheScene) {
    renderer->FillRect(TRect(0, 0, 64, 64), kBlue, 1.0f);
    auto node = WhiteSystem();
    // Normal blending of an opaque red particle would wipe out the blue; here the scene is kept
    // whole and 255 is added to its empty red channel.
    node->additive = true;
    node->particles.push_back(LiveParticle(32, 32, 8, 255, 0, 0));
    node->Render(particletest::kIdentity, TTesObjRef(), 1);
    ExpectNear(SceneAt(32, 32), {255, 0, 255, 255}, "red added to blue");
}

TEST_F(ParticlePixelsTest, TheTransformMovesTheSystem) {
    auto node = WhiteSystem();
    node->particles.push_back(LiveParticle(10, 10, 4, 255, 255, 255));
    // The translation sits in elements 6 and 7: (10, 10) goes to (40, 30).
    const float moved[9] = {1, 0, 0, 0, 1, 0, 30, 20, 1};
    node->Render(moved, TTesObjRef(), 1);
    ExpectNear(SceneAt(40, 30), {255, 255, 255, 255}, "moved");
    ExpectNear(SceneAt(10, 10), {0, 0, 0, 255}, "not where it was");
}

TEST_F(ParticlePixelsTest, FramesOfAnAtlasShowTheirOwnImages) {
    auto node = OneFrameSystem();
    node->frames.clear();
    node->LoadImages({SolidPicture(dir, "red.png", 8, 8, 255, 0, 0), SolidPicture(dir, "green.png", 8, 8, 0, 255, 0)});
    ASSERT_EQ(node->frames.size(), 2u);
    // White particles leave the texels as they are, so each reading shows which part of the shared
    // atlas frameIndex chose.
    Particle red = LiveParticle(16, 16, 8, 255, 255, 255);
    Particle green = LiveParticle(48, 16, 8, 255, 255, 255);
    green.frameIndex = 1;
    node->particles = {red, green};
    node->Render(particletest::kIdentity, TTesObjRef(), 1);
    ExpectNear(SceneAt(16, 16), {255, 0, 0, 255}, "frame 0");
    ExpectNear(SceneAt(48, 16), {0, 255, 0, 255}, "frame 1");
}

} // namespace
