// What the particle drawing tests share: particles placed by hand, picture
// files written with libpng, and the renderer fixtures (recording and
// OpenGL) with the particle code's device objects released before the back
// end goes.
#pragma once

#include <memory>
#include <string>

#include "animation/particles/ParticleNode.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/RendererTestSupport.h"

namespace particletest {

// A live particle of the given colour at full opacity and scale.
inline Particle LiveParticle(float x, float y, float size, uint8_t red, uint8_t green, uint8_t blue) {
    Particle p;
    p.x = x;
    p.y = y;
    p.size = size;
    p.scale = 1;
    p.alpha = 1;
    p.red = red;
    p.green = green;
    p.blue = blue;
    p.life = 10;
    return p;
}

// A system of one frame over the whole texture, not additive.
inline std::unique_ptr<ParticleNode> OneFrameSystem() {
    auto node = std::make_unique<ParticleNode>();
    node->frames.emplace_back();
    node->additive = false;
    return node;
}

// A width × height PNG of one colour (RGBA), written into the folder.
inline std::string SolidPicture(const ScratchDir& dir, const std::string& name, int32_t width, int32_t height,
                                uint8_t r, uint8_t g, uint8_t b) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int32_t i = 0; i < width * height; ++i)
        spec.rows.insert(spec.rows.end(), {r, g, b, 255});
    dir.Write(name, EncodePng(spec));
    return dir / name;
}

inline constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace particletest

class ParticleRecordingTest : public RecordingRendererTest {
protected:
    void SetUp() override {
        RecordingRendererTest::SetUp();
        renderer->BeginFrame(true, 0);
        graphics->ClearLog();
    }
    void TearDown() override {
        ReleaseParticleDeviceObjects();
        RecordingRendererTest::TearDown();
    }
};

class ParticleGLTest : public GLRendererTest {
protected:
    void TearDown() override {
        ReleaseParticleDeviceObjects();
        GLRendererTest::TearDown();
    }
};
