// Drawing particle systems on the recording back end: the vertices, the
// batches over the shared buffers, the blend modes, the shader and its
// uniforms; and the images a system is drawn with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ParticleTestSupport.h"
#include "data/store/TTesObjRef.h"
#include "platform/tests/LogCapture.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/math/Matrix3.h"
#include "render/math/Matrix4.h"
#include "render/renderer/RenderOptions.h"

using namespace particletest;

namespace {

// One staged vertex as the draw records it: position, texture coordinates, four colour bytes at
// offset 16, then the particle's centre, rotation and scale, which repeat in each corner of a
// quad.
struct TVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
    float cx, cy, rotation, scale;
};
// Vertices copies raw bytes into this struct, so padding would shift the values read.
static_assert(sizeof(TVertex) == 36);

std::vector<TVertex> Vertices(const RecordedDraw& draw) {
    // draw.count counts indices, six to a quad of four vertices: 6 gives 4, 6000 gives 4000.
    std::vector<TVertex> vertices(draw.count / 6 * 4);
    std::memcpy(vertices.data(), draw.vertices.data(), std::min(draw.vertices.size(), vertices.size() * 36));
    return vertices;
}

// Finds the nth draw, counted from 0, made with the built-in particle shader, or null when there
// are fewer. Draws by other shaders do not count: seen rises only after the name has matched.
const RecordedDraw* ParticleDraw(TGraphicsSubSystemRecording& graphics, size_t n = 0) {
    size_t seen = 0;
    for (const RecordedDraw& draw : graphics.GetDraws())
        if (draw.shaderName == "particleHaduken.bin" && seen++ == n) return &draw;
    return nullptr;
}

TEST_F(ParticleRecordingTest, AQuadPerParticleAroundItsPivot) {
    auto node = OneFrameSystem();
    // In order: left, top, width and height on the texture, the pivot as fractions of the quad,
    // and the aspect.
    node->frames[0] = {0.25f, 0.5f, 0.5f, 0.25f, 0.25f, 0.5f, 2.0f};
    Particle p = LiveParticle(100, 50, 20, 10, 20, 30);
    p.rotation = 0.5f;
    p.scale = 1.5f;
    node->particles.push_back(p);
    node->Render(kIdentity, TTesObjRef(), 1);
    const RecordedDraw* draw = ParticleDraw(*graphics);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->count, 6);
    const std::vector<TVertex> v = Vertices(*draw);
    // Width: size / aspect = 10, a quarter of it left of x; height 20, half above y.
    const float expected[4][4] = {{97.5f, 40, 0.25f, 0.5f},
                                  {107.5f, 40, 0.75f, 0.5f},
                                  {107.5f, 60, 0.75f, 0.75f},
                                  {97.5f, 60, 0.25f, 0.75f}};
    // The corners run clockwise from the top left and are neither turned nor scaled: the scale of
    // 1.5 leaves the width at 10. Rotation and scale travel with the centre in the vertex, for the
    // shader to apply.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_FLOAT_EQ(v[i].cx, 100);
        EXPECT_FLOAT_EQ(v[i].cy, 50);
        EXPECT_FLOAT_EQ(v[i].rotation, 0.5f);
        EXPECT_FLOAT_EQ(v[i].scale, 1.5f);
    }
    // The colour is four unnormalised bytes at 16, the rest floats.
    ASSERT_EQ(draw->arrays.size(), 6u);
    int bytes = 0;
    for (const TVertexAttribute& a : draw->arrays) {
        EXPECT_EQ(a.stride, 36);
        if (a.componentBytes == 1) {
            ++bytes;
            EXPECT_EQ(a.offset, 16);
            EXPECT_EQ(a.components, 4);
        }
    }
    EXPECT_EQ(bytes, 1);
}

TEST_F(ParticleRecordingTest, ColoursArePremultipliedByTheOpacity) {
    // The opacity is the particle's alpha times the factor given to Render. At 0.5 the red 200
    // becomes 100 and the alpha 127.5 rounds to 128. Opacity 2 shows that the products are
    // limited, not the opacity: 200 × 2 stops at 255 while 50 reaches 100. Below zero everything
    // ends at 0.
    const struct {
        float alpha, factor;
        uint8_t r, g, b, a;
    } cases[] = {
        {1, 1, 200, 100, 50, 255},  {0.5f, 1, 100, 50, 25, 128}, {1, 0.5f, 100, 50, 25, 128},
        {0, 1, 0, 0, 0, 0},         {2, 1, 255, 200, 100, 255},  {-1, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto node = OneFrameSystem();
        Particle p = LiveParticle(0, 0, 4, 200, 100, 50);
        p.alpha = c.alpha;
        node->particles.push_back(p);
        graphics->ClearLog();
        node->Render(kIdentity, TTesObjRef(), c.factor);
        const RecordedDraw* draw = ParticleDraw(*graphics);
        // Even at opacity 0 the quad is drawn, with four zero colour bytes.
        ASSERT_NE(draw, nullptr);
        const TVertex v = Vertices(*draw)[0];
        EXPECT_EQ(std::vector<int>({v.r, v.g, v.b, v.a}), std::vector<int>({c.r, c.g, c.b, c.a}))
            << "alpha " << c.alpha << " factor " << c.factor;
    }
}

TEST_F(ParticleRecordingTest, DeadAndExpiredParticlesAreNotDrawn) {
    auto node = OneFrameSystem();
    Particle dead = LiveParticle(1, 1, 4, 255, 0, 0);
    dead.age = kDeadParticle; // died in the last update: its position stays
    Particle expired = LiveParticle(2, 2, 4, 255, 0, 0);
    // LiveParticle gives a life of 10, so 11 is past it.
    expired.age = 11;
    // The live particle stands between the two, so its quad must be packed to the front of the
    // vertices.
    node->particles = {dead, LiveParticle(3, 3, 4, 255, 0, 0), expired};
    node->Render(kIdentity, TTesObjRef(), 1);
    const RecordedDraw* draw = ParticleDraw(*graphics);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->count, 6);
    EXPECT_FLOAT_EQ(Vertices(*draw)[0].cx, 3);
}

TEST_F(ParticleRecordingTest, ThousandsDrawInBatchesOfAThousandFromDifferentBuffers) {
    auto node = OneFrameSystem();
    // Each particle's x is its index, so a vertex tells which particle it came from.
    for (int i = 0; i < 1500; ++i)
        node->particles.push_back(LiveParticle(float(i), 0, 2, 255, 255, 255));
    node->Render(kIdentity, TTesObjRef(), 1);
    const RecordedDraw* first = ParticleDraw(*graphics, 0);
    const RecordedDraw* second = ParticleDraw(*graphics, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ParticleDraw(*graphics, 2), nullptr);
    // 1500 particles split into 1000 and 500, at six indices each.
    EXPECT_EQ(first->count, 6000);
    EXPECT_EQ(second->count, 3000);
    // Separate buffers let the second batch be filled without touching the vertices of the first
    // draw.
    EXPECT_NE(first->vertexBuffer, second->vertexBuffer);
    EXPECT_FLOAT_EQ(Vertices(*second)[0].cx, 1000) << "the second batch starts at particle 1000";
    EXPECT_EQ(first->indexBuffer, second->indexBuffer) << "the renderer's quad indices";
    graphics->ClearLog();
    node->Render(kIdentity, TTesObjRef(), 1);
    EXPECT_NE(ParticleDraw(*graphics, 0)->vertexBuffer, second->vertexBuffer)
        << "the next draw takes the next buffer of the ring";
}

TEST_F(ParticleRecordingTest, AdditiveSystemsBlendOneOneAndPutTheBlendBack) {
    for (const bool additive : {false, true}) {
        auto node = OneFrameSystem();
        node->additive = additive;
        node->particles.push_back(LiveParticle(5, 5, 4, 255, 0, 0));
        graphics->ClearLog();
        node->Render(kIdentity, TTesObjRef(), 1);
        const RecordedDraw* draw = ParticleDraw(*graphics);
        ASSERT_NE(draw, nullptr);
        // The source factor is one in both modes because the colours already carry the opacity;
        // additive drawing differs in keeping the whole destination.
        EXPECT_EQ(draw->blend[0], kBlendOne);
        EXPECT_EQ(draw->blend[1], additive ? kBlendOne : kBlendOneMinusSrcAlpha);
        // GetBlend gives the state left behind, not the one of the draw: without the reset,
        // whatever is drawn next would be added too.
        EXPECT_EQ(graphics->GetBlend()[1], kBlendOneMinusSrcAlpha) << "afterwards, additive " << additive;
    }
}

TEST_F(ParticleRecordingTest, TheTransformComesBeforeTheRenderersProjection) {
    auto node = OneFrameSystem();
    node->particles.push_back(LiveParticle(5, 5, 4, 255, 0, 0));
    // Doubles, then moves by (30, 40): a particle at (5, 5) lands at (40, 50) before the
    // projection.
    const float moved[9] = {2, 0, 0, 0, 2, 0, 30, 40, 1};
    node->Render(moved, TTesObjRef(), 1);
    const RecordedDraw* draw = ParticleDraw(*graphics);
    ASSERT_NE(draw, nullptr);
    const std::vector<float> mvp = Uniform(*draw, "mvp_mat");
    ASSERT_EQ(mvp.size(), 16u);
    float widened[16], expected[16];
    Matrix3ToMatrix4(widened, moved);
    // The order of the factors matters: swapped, the scale and the move would act on projected
    // coordinates.
    Matrix4Multiply(expected, widened, renderer->MvpMatrix());
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(mvp[size_t(i)], expected[i]) << i;
    EXPECT_EQ(draw->uniforms.at("texel").ints, std::vector<int32_t>{0});
}

TEST_F(ParticleRecordingTest, AScriptShaderDrawsWhenItsNumberNamesAValidOne) {
    TShader* script = graphics->CreateShader();
    ASSERT_TRUE(script->LoadByName("particles.bin"));
    RuntimeShaderList().push_back(script); // the renderer deletes it
    // Numbers count from 1 in the runtime list, which holds one shader here. 1 finds it; 2 is past
    // its end, and 0 and -1 name none, so these three fall back to the built-in shader.
    const struct {
        int32_t index;
        const char* shader;
    } cases[] = {{1, "particles.bin"}, {2, "particleHaduken.bin"}, {0, "particleHaduken.bin"},
                 {-1, "particleHaduken.bin"}};
    for (const auto& c : cases) {
        auto node = OneFrameSystem();
        node->shaderIndex = c.index;
        node->particles.push_back(LiveParticle(5, 5, 4, 255, 0, 0));
        graphics->ClearLog();
        node->Render(kIdentity, TTesObjRef(), 1);
        ASSERT_FALSE(graphics->GetDraws().empty()) << c.index;
        // The last draw is taken by position, since ParticleDraw would not find one made with the
        // script shader.
        EXPECT_EQ(graphics->GetDraws().back().shaderName, c.shader) << "shader " << c.index;
    }
}

// The callback below captures nothing, so it reports through this variable.
TShader* g_calledShader = nullptr;

TEST_F(ParticleRecordingTest, TheShaderCallbackRunsWithTheShaderSetUp) {
    SetParticleShaderCallback([](TShader& shader, const TTesObjRef&) { g_calledShader = &shader; });
    auto node = OneFrameSystem();
    node->particles.push_back(LiveParticle(5, 5, 4, 255, 0, 0));
    node->Render(kIdentity, TTesObjRef(), 1);
    // The callback is set for the particle code as a whole and not on the node, so it is taken out
    // before another test draws.
    SetParticleShaderCallback(nullptr);
    ASSERT_NE(g_calledShader, nullptr);
    EXPECT_TRUE(g_calledShader->IsValid());
    EXPECT_EQ(static_cast<RecordingShader*>(g_calledShader)->GetLoadedName(), "particleHaduken.bin");
}

TEST_F(ParticleRecordingTest, WithoutFramesNothingIsDrawn) {
    // The particle is live, but its frameIndex has no frame to refer to, so Render has to leave it
    // out instead of reading frames.
    ParticleNode node;
    node.particles.push_back(LiveParticle(5, 5, 4, 255, 0, 0));
    node.Render(kIdentity, TTesObjRef(), 1);
    EXPECT_EQ(graphics->GetDraws().size(), 0u);
}

TEST_F(ParticleRecordingTest, ChildrenDrawFirst) {
    auto node = OneFrameSystem();
    node->particles.push_back(LiveParticle(1, 0, 4, 255, 0, 0));
    node->children.push_back(OneFrameSystem());
    // The x of 2 marks the child and 1 the parent; with the child's draw first, the parent lies on
    // top.
    node->children[0]->particles.push_back(LiveParticle(2, 0, 4, 255, 0, 0));
    node->Render(kIdentity, TTesObjRef(), 1);
    ASSERT_NE(ParticleDraw(*graphics, 1), nullptr);
    EXPECT_FLOAT_EQ(Vertices(*ParticleDraw(*graphics, 0))[0].cx, 2);
    EXPECT_FLOAT_EQ(Vertices(*ParticleDraw(*graphics, 1))[0].cx, 1);
}

// What a canvas draws again for a playing system: where its last drawing
// put every quad, however the shader turns it, the children's too.
TEST_F(ParticleRecordingTest, TheDrawnBoundsHoldEveryQuadTurnedAnyWayAndTheChildren) {
    auto node = OneFrameSystem();
    float bounds[4] = {};
    EXPECT_FALSE(node->DrawnBounds(bounds)) << "nothing drawn yet";
    Particle p = LiveParticle(100, 50, 20, 10, 20, 30);
    p.scale = 2.0f;
    node->particles.push_back(p);
    Particle dead = LiveParticle(900, 900, 20, 10, 20, 30);
    // Were this slot counted, it would push the right and lower edges out beyond 900.
    dead.age = kDeadParticle;
    node->particles.push_back(dead);
    node->children.push_back(OneFrameSystem());
    node->children[0]->particles.push_back(LiveParticle(-40, 10, 4, 255, 0, 0));
    node->Render(kIdentity, TTesObjRef(), 1);
    ASSERT_TRUE(node->DrawnBounds(bounds));
    // The 20 × 20 quad about its pivot reaches 10√2 from the centre,
    // doubled by its scale; the child's 4 × 4 one 2√2.
    const float reach = 20.0f * std::sqrt(2.0f), child = 2.0f * std::sqrt(2.0f);
    // The bounds run left, top, right, bottom. The child sets the first two (about -42.83 and
    // 7.17), the parent the last two (128.28 and 78.28), so neither system alone would pass.
    EXPECT_NEAR(bounds[0], -40 - child, 1e-3);
    EXPECT_NEAR(bounds[1], 10 - child, 1e-3);
    EXPECT_NEAR(bounds[2], 100 + reach, 1e-3);
    EXPECT_NEAR(bounds[3], 50 + reach, 1e-3);
    node->particles.clear();
    node->children.clear();
    // An empty drawing must replace the old bounds and not leave them standing.
    node->Render(kIdentity, TTesObjRef(), 1);
    EXPECT_FALSE(node->DrawnBounds(bounds)) << "the last drawing drew none";
}

// The staging vertices keep their room, and the pool its slots: a system
// in its steady state allocates nothing.
TEST_F(ParticleRecordingTest, StagingKeepsItsCapacity) {
    auto node = OneFrameSystem();
    for (int i = 0; i < 10; ++i)
        node->particles.push_back(LiveParticle(float(i), 0, 2, 255, 255, 255));
    node->Render(kIdentity, TTesObjRef(), 1);
    const float* staging = node->staging.data();
    // One quad fewer needs less room, so this also covers a drawing smaller than the one before
    // it.
    node->particles[3].age = kDeadParticle;
    node->Render(kIdentity, TTesObjRef(), 1);
    EXPECT_EQ(node->staging.data(), staging);
}

class ParticleImagesTest : public ParticleRecordingTest {
protected:
    ScratchDir dir;
};

// The sprite may lie anywhere on its page: the frame is its part of it.
TEST_F(ParticleImagesTest, OneImageIsDrawnFromItsSprite) {
    auto node = std::make_unique<ParticleNode>();
    node->LoadImages({SolidPicture(dir, "a.png", 40, 20, 255, 0, 0)});
    EXPECT_EQ(node->imagePaths, std::vector<std::string>{dir / "a.png"});
    ASSERT_EQ(node->frames.size(), 1u);
    // A single picture uses the page its sprite lies on and needs no texture of its own, in
    // contrast to several.
    EXPECT_EQ(node->atlasTexture, nullptr);
    const ParticleFrame& f = node->frames[0];
    EXPECT_FLOAT_EQ(f.aspect, 0.5f);
    const TSpritePartHandle& part = *node->picture->SpriteHandleRef()->parts.front();
    RecordingTexture* page = PageTexture(part.pageIndex);
    ASSERT_NE(page, nullptr);
    // Frames hold fractions of the whole page, which may be larger than the picture, so the part's
    // pixels are divided by the page's size.
    EXPECT_FLOAT_EQ(f.u, float(part.pageX) / float(page->GetWidth()));
    EXPECT_FLOAT_EQ(f.width, 40.0f / float(page->GetWidth()));
    EXPECT_FLOAT_EQ(f.height, 20.0f / float(page->GetHeight()));
    node->particles.push_back(LiveParticle(5, 5, 4, 255, 0, 0));
    graphics->ClearLog();
    node->Render(kIdentity, TTesObjRef(), 1);
    const RecordedDraw* draw = ParticleDraw(*graphics);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->textures[0], page->GetId());
}

TEST_F(ParticleImagesTest, SeveralImagesShareAnAtlas) {
    auto node = std::make_unique<ParticleNode>();
    // The missing picture keeps its path but leaves no gap among the frames: b becomes frame 1 and
    // c frame 2.
    node->LoadImages({SolidPicture(dir, "a.png", 100, 60, 255, 0, 0), dir / "missing.png",
                      SolidPicture(dir, "b.png", 50, 50, 0, 255, 0), SolidPicture(dir, "c.png", 30, 90, 0, 0, 255)});
    EXPECT_EQ(node->imagePaths.size(), 4u);
    ASSERT_EQ(node->frames.size(), 3u) << "a picture that does not load has no frame";
    ASSERT_NE(node->atlasTexture, nullptr);
    // This width serves for the heights below as well, as the atlas is square.
    const int32_t side = node->atlasTexture->GetWidth();
    EXPECT_EQ(side, 256) << "in 128 the third does not fit beside the others";
    const float expectedAspects[] = {0.6f, 1.0f, 3.0f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(node->frames[i].aspect, expectedAspects[i]) << i;
    EXPECT_FLOAT_EQ(node->frames[0].width, 100.0f / float(side));
    // No two images closer than a pixel.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j) {
            const ParticleFrame &a = node->frames[i], &b = node->frames[j];
            // A pixel's distance in one direction, 1/256 here, is enough; the 1e-6 takes up float
            // rounding. Touching images could bleed into each other when the texture is sampled
            // with filtering.
            const float gap = 1.0f / float(side);
            const bool apart = a.u + a.width + gap <= b.u + 1e-6f || b.u + b.width + gap <= a.u + 1e-6f ||
                               a.v + a.height + gap <= b.v + 1e-6f || b.v + b.height + gap <= a.v + 1e-6f;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    // The texels of image b, where its frame says.
    auto* texture = static_cast<RecordingTexture*>(node->atlasTexture.get());
    // With a side of 256 the fractions are exact in a float, so the casts give back the pixel
    // where b starts.
    const int32_t x = int32_t(node->frames[1].u * float(side)), y = int32_t(node->frames[1].v * float(side));
    const uint8_t* texel = &texture->GetPixels()[(size_t(y) * size_t(side) + size_t(x)) * 4];
    EXPECT_EQ(std::vector<int>({texel[0], texel[1], texel[2], texel[3]}), std::vector<int>({0, 255, 0, 255}));
}

TEST_F(ParticleImagesTest, AnAtlasBeyondTheLargestTextureIsRefused) {
    // The limit is lowered before loading: a picture 300 pixels wide cannot fit into 256.
    graphics->SetMaxTextureSizeOverride(256);
    LogCapture log;
    auto node = std::make_unique<ParticleNode>();
    node->LoadImages({SolidPicture(dir, "a.png", 300, 10, 255, 0, 0), SolidPicture(dir, "b.png", 10, 10, 0, 0, 0)});
    // The small picture would fit by itself, but the set is refused as a whole.
    EXPECT_TRUE(node->frames.empty());
    EXPECT_EQ(node->atlasTexture, nullptr);
    EXPECT_NE(log.Text().find("Particle images do not fit into one texture of at most 256 pixels"),
              std::string::npos);
}

TEST_F(ParticleImagesTest, APictureThatDoesNotLoadLeavesNoFrame) {
    auto node = std::make_unique<ParticleNode>();
    node->LoadImages({dir / "none.png"});
    EXPECT_TRUE(node->frames.empty());
    EXPECT_EQ(node->imagePaths.size(), 1u) << "kept for saving";
}

} // namespace
