// Script-made particle systems: description tables, property assignment and
// the atlas of several pictures, against the recording particle node and a
// renderer made of fakes.
#include <gtest/gtest.h>

#include <map>

#include "LuaTestSupport.h"
#include "animation/ParticleNode.h"
#include "lua/LuaHooks.h"
#include "lua/ParticleBindings.h"
#include "platform/tests/LogCapture.h"

namespace {

// The fake renderer: pictures by path, the textures made and what went in.
struct TFakeRenderer {
    std::map<std::string, wxPoint> sizes;
    std::vector<std::string> loaded;
    std::vector<int32_t> textureSides;
    std::vector<TRect> uploads;
    int32_t limit = 4096;
};
TFakeRenderer* g_renderer = nullptr;

bool FakeLoadPicture(const std::string& path, int32_t mode, TLoadedPicture& out) {
    auto size = g_renderer->sizes.find(path);
    if (size == g_renderer->sizes.end() || mode != 1) return false;
    g_renderer->loaded.push_back(path);
    out.handle = std::make_shared<int>(1);
    out.width = size->second.x;
    out.height = size->second.y;
    return true;
}

bool FakeLoadPixels(const std::string& path, TRgbaPicture& out) {
    auto size = g_renderer->sizes.find(path);
    if (size == g_renderer->sizes.end()) return false;
    g_renderer->loaded.push_back(path);
    out.width = size->second.x;
    out.height = size->second.y;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0x7f);
    return true;
}

std::shared_ptr<void> FakeTexture(int32_t side) {
    g_renderer->textureSides.push_back(side);
    return std::make_shared<int32_t>(side);
}

void FakeUpload(void* texture, const TRect& place, const uint8_t* rgba) {
    if (texture && rgba) g_renderer->uploads.push_back(place);
}

// Shelves from the top left, left to right.
bool ShelfPack(int32_t side, const std::vector<wxPoint>& sizes, std::vector<wxPoint>& places) {
    int32_t x = 0, y = 0, shelf = 0;
    for (const wxPoint& size : sizes) {
        if (x + size.x > side) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (size.x > side || y + size.y > side) return false;
        places.emplace_back(x, y);
        x += size.x;
        shelf = std::max(shelf, size.y);
    }
    return true;
}

int32_t FakeLimit() {
    return g_renderer->limit;
}

class ParticleBindingsTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        g_renderer = &renderer;
        TParticlePictureHooks& hooks = LuaHooks().particles;
        hooks.loadPicture = FakeLoadPicture;
        hooks.loadPixels = FakeLoadPixels;
        hooks.createTexture = FakeTexture;
        hooks.uploadTexture = FakeUpload;
        hooks.pack = ShelfPack;
        hooks.maxTextureSide = FakeLimit;
    }
    void TearDown() override {
        LuaHooks().particles = TParticlePictureHooks();
        LuaTest::TearDown();
        g_renderer = nullptr;
    }
    // Makes the global ps from a description and gives its node.
    ParticleNode* Make(const std::string& description) {
        std::string error = Run("ps = particleSystem:new(" + description + ")");
        EXPECT_EQ(error, "") << description;
        return Node("ps");
    }
    ParticleNode* Node(const char* global) {
        lua_getglobal(L, global);
        ParticleNode* node = CheckParticleArg(L, -1);
        lua_pop(L, 1);
        return node;
    }

    TFakeRenderer renderer;
};

TEST_F(ParticleBindingsTest, WarmupRunsStepsOfSixteenMilliseconds) {
    ParticleNode* node = Make("{warmup = 30}");
    ASSERT_EQ(node->steps.size(), 30u);
    for (double step : node->steps)
        EXPECT_DOUBLE_EQ(step, 0.016);
}

TEST_F(ParticleBindingsTest, IntegerAndLoopPropertiesOfADescription) {
    ParticleNode* node =
        Make("{creationRate = 2.5, maximum = 40, shader = 2, emitter = {emitterType = 'point', loops = 2.9, "
             "length = 1.5, directionToRotation = true, center = {3, 4}, velocity = {1, 2, 3, 4}}}");
    EXPECT_EQ(node->creationRate, 0);
    EXPECT_EQ(node->maximum, 40);
    EXPECT_EQ(node->shader, 2);
    ASSERT_NE(dynamic_cast<PointEmitter*>(node->emitter.get()), nullptr);
    EXPECT_EQ(node->emitter->loops, 2);
    EXPECT_FLOAT_EQ(node->emitter->length, 1.5f);
    EXPECT_TRUE(node->emitter->directionToRotation);
    EXPECT_FLOAT_EQ(node->emitter->centerX, 3);
    EXPECT_FLOAT_EQ(node->emitter->centerY, 4);
    EXPECT_EQ(node->emitter->velocity.values, (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(ParticleBindingsTest, EmitterTypes) {
    struct Case {
        const char* type;
        bool (*is)(Emitter*);
    } cases[] = {
        {"line", [](Emitter* e) { return dynamic_cast<LineEmitter*>(e) != nullptr; }},
        {"box", [](Emitter* e) { return dynamic_cast<BoxEmitter*>(e) != nullptr; }},
        {"circle", [](Emitter* e) { return dynamic_cast<CircleEmitter*>(e) != nullptr; }},
        {"square", [](Emitter* e) { return dynamic_cast<SquareEmitter*>(e) != nullptr; }},
        {"basic", [](Emitter* e) { return typeid(*e) == typeid(Emitter); }},
    };
    for (const Case& c : cases) {
        ParticleNode* node = Make(std::string("{emitter = {emitterType = '") + c.type + "'}}");
        ASSERT_NE(node->emitter, nullptr) << c.type;
        EXPECT_TRUE(c.is(node->emitter.get())) << c.type;
    }
    LogCapture log;
    ParticleNode* node = Make("{emitter = {emitterType = 'cone', length = 3}}");
    EXPECT_EQ(node->emitter, nullptr);
    EXPECT_NE(log.Text().find("no emittertype cone"), std::string::npos);
    EXPECT_NE(log.Text().find("no field length in particle system"), std::string::npos);
}

TEST_F(ParticleBindingsTest, AnImageEmitterLoadsItsPictureForAlpha) {
    ParticleNode* node =
        Make("{emitter = {emitterType = 'image', image = 'tespath:pics/star.png', imageType = 'alpha'}}");
    auto* emitter = dynamic_cast<ImageEmitter*>(node->emitter.get());
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->ImagePath(), "pics/star.png");
    EXPECT_FALSE(emitter->SamplesColor());
    node = Make("{emitter = {emitterType = 'image', image = 'a.png'}}");
    EXPECT_TRUE(static_cast<ImageEmitter*>(node->emitter.get())->SamplesColor());
}

TEST_F(ParticleBindingsTest, OneImageIsThePictureItself) {
    renderer.sizes["pics/a.png"] = wxPoint(40, 20);
    ParticleNode* node = Make("{images = {'tespath:pics\\\\a.png'}}");
    EXPECT_EQ(node->imagePaths, (std::vector<std::string>{"pics/a.png"}));
    EXPECT_NE(node->picture, nullptr);
    EXPECT_EQ(node->pictureMode, 1);
    ASSERT_EQ(node->images.size(), 1u);
    EXPECT_FLOAT_EQ(node->images[0].width, 1);
    EXPECT_FLOAT_EQ(node->images[0].aspect, 0.5f);
    EXPECT_EQ(node->texture, nullptr);
}

TEST_F(ParticleBindingsTest, ThreeImagesMakeAnAtlas) {
    renderer.sizes = {{"a.png", wxPoint(100, 60)}, {"b.png", wxPoint(50, 50)}, {"c.png", wxPoint(30, 90)}};
    ParticleNode* node = Make("{images = {'a.png', 'b.png', 'c.png'}, imageCenter = {{0, 0}, 5, {1, 1}}}");
    ASSERT_EQ(node->images.size(), 3u);
    EXPECT_GE(node->textureSide, 128);
    EXPECT_EQ(renderer.textureSides, (std::vector<int32_t>{node->textureSide}));
    ASSERT_EQ(renderer.uploads.size(), 3u);
    const float side = static_cast<float>(node->textureSide);
    for (size_t i = 0; i < 3; ++i) {
        const TRect& place = renderer.uploads[i];
        EXPECT_FLOAT_EQ(node->images[i].x, place.x / side);
        EXPECT_FLOAT_EQ(node->images[i].y, place.y / side);
        EXPECT_FLOAT_EQ(node->images[i].width, place.width / side);
        EXPECT_FLOAT_EQ(node->images[i].aspect, static_cast<float>(place.height) / place.width);
    }
    // Pictures sit one pixel apart.
    EXPECT_EQ(renderer.uploads[1].x, 101);
    EXPECT_FLOAT_EQ(node->images[0].centerX, 0);
    EXPECT_FLOAT_EQ(node->images[1].centerX, 0.5f);
    EXPECT_FLOAT_EQ(node->images[2].centerY, 1);
}

TEST_F(ParticleBindingsTest, TheAtlasDoublesUntilEverythingFits) {
    renderer.sizes = {{"a.png", wxPoint(200, 150)}, {"b.png", wxPoint(200, 150)}};
    ParticleNode* node = Make("{images = {'a.png', 'missing.png', 'b.png'}}");
    EXPECT_EQ(node->textureSide, 512);
    EXPECT_EQ(node->images.size(), 2u);
}

// The atlas never grows past the largest texture the renderer takes.
TEST_F(ParticleBindingsTest, PicturesBeyondTheTextureLimitAreRefused) {
    renderer.limit = 256;
    renderer.sizes = {{"a.png", wxPoint(300, 10)}, {"b.png", wxPoint(10, 10)}};
    LogCapture log;
    ParticleNode* node = Make("{images = {'a.png', 'b.png'}}");
    EXPECT_TRUE(node->images.empty());
    EXPECT_EQ(node->texture, nullptr);
    EXPECT_TRUE(renderer.textureSides.empty());
    EXPECT_NE(log.Text().find("Particle images do not fit into one texture of at most 256 pixels"),
              std::string::npos);
}

TEST_F(ParticleBindingsTest, WithoutARendererNoPictureIsMade) {
    LuaHooks().particles = TParticlePictureHooks();
    renderer.sizes = {{"a.png", wxPoint(10, 10)}};
    ParticleNode* node = Make("{images = {'a.png', 'a.png'}}");
    EXPECT_TRUE(node->images.empty());
    node = Make("{images = {'a.png'}}");
    EXPECT_TRUE(node->images.empty());
    EXPECT_EQ(node->imagePaths.size(), 1u);
}

// Script-given sizes are bounded: a refused value is logged and the old one kept.
TEST_F(ParticleBindingsTest, WarmupAndMaximumHaveCaps) {
    LogCapture log;
    ParticleNode* node = Make("{warmup = 100000000, maximum = 2^40}");
    EXPECT_TRUE(node->steps.empty());
    EXPECT_EQ(node->maximum, 0);
    EXPECT_NE(log.Text().find("Particle system: warmup 100000000 refused, the limit is 1000"),
              std::string::npos);
    EXPECT_NE(log.Text().find("Particle system: maximum 1099511627776 refused, the limit is 100000"),
              std::string::npos);
    // Cut to 32 bits, this would be a warm-up of 2^31 - 1 steps.
    ASSERT_EQ(Run("ps2 = particleSystem:new({warmup = -2^32 - 2^31 - 1})"), "");
    EXPECT_TRUE(Node("ps2")->steps.empty());
    ASSERT_EQ(Run("ps.maximum = 100000"), "");
    EXPECT_EQ(node->maximum, 100000);
}

TEST_F(ParticleBindingsTest, AssigningProperties) {
    ParticleNode* node = Make("{transferMode = 'add', emitter = {emitterType = 'box'}}");
    EXPECT_TRUE(node->additive);
    ASSERT_EQ(Run("ps.maximum = 50 ps.transferMode = 'blend' ps.imageChoice = 'rnd'"), "");
    EXPECT_EQ(node->maximum, 50);
    EXPECT_FALSE(node->additive);
    EXPECT_TRUE(node->randomImage);
    ASSERT_EQ(
        Run("ps.imageChoice = 2 ps.colorOverLife = {0, 0xff0000, 1, 0x00ff00} ps.sizeOverLife = {0, 1, 'x'}"),
        "");
    EXPECT_FALSE(node->randomImage);
    EXPECT_FLOAT_EQ(node->imageChoice, 2);
    EXPECT_EQ(node->emitter->colorOverLife.values.size(), 4u);
    EXPECT_EQ(node->emitter->sizeOverLife.values, (std::vector<float>{0, 1}));
    ASSERT_EQ(Run("ps.center = {1, 2}"), "");
    LogCapture log;
    ASSERT_EQ(Run("ps.center = {7, 8, 9} ps.sparkle = 1 ps.maximum = nil"), "");
    EXPECT_FLOAT_EQ(node->emitter->centerX, 1);
    EXPECT_NE(log.Text().find("no field center in particle system"), std::string::npos);
    EXPECT_NE(log.Text().find("no field sparkle in particle system"), std::string::npos);
    EXPECT_EQ(node->maximum, 50);
}

TEST_F(ParticleBindingsTest, EmitterPropertiesNeedAnEmitter) {
    ParticleNode* node = Make("{}");
    LogCapture log;
    ASSERT_EQ(Run("ps.length = 10 ps.velocity = {1, 2}"), "");
    EXPECT_NE(log.Text().find("no field length in particle system"), std::string::npos);
    EXPECT_EQ(log.Text().find("no field velocity"), std::string::npos);
    EXPECT_EQ(node->emitter, nullptr);
}

TEST_F(ParticleBindingsTest, UpdateAndDraw) {
    ParticleNode* node = Make("{}");
    ASSERT_EQ(Run("ps:draw(0.5) ps:draw() ps:update() ps:updateDraw(0.25)"), "");
    ASSERT_EQ(node->draws.size(), 3u);
    EXPECT_FLOAT_EQ(node->draws[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(node->draws[1].alpha, 1.0f);
    EXPECT_FLOAT_EQ(node->draws[2].alpha, 0.25f);
    EXPECT_EQ(node->draws[0].transform, kIdentityTransform);
    EXPECT_FALSE(node->draws[0].hasOwner);
    ASSERT_EQ(node->steps.size(), 2u);
    for (double step : node->steps)
        EXPECT_LE(step, 0.05);
}

TEST_F(ParticleBindingsTest, WrongReceiversRaiseArgumentErrors) {
    Make("{}");
    for (const char* code :
         {"particleSystem.maximum = 1", "particleSystem.update({})", "ps[{}] = 2", "ps.draw(emptyObject)"}) {
        std::string error = Run(code);
        EXPECT_NE(error, "") << code;
    }
    EXPECT_EQ(Eval("type(particleSystem.new)"), "function");
    EXPECT_EQ(Eval("ps.maximum"), "nil");
    EXPECT_EQ(Eval("type(particleSystem:new('x'))"), "userdata");
}

TEST_F(ParticleBindingsTest, CollectingASystemFreesItsNode) {
    Make("{emitter = {emitterType = 'point'}}");
    ASSERT_EQ(Run("ps = nil collectgarbage() collectgarbage()"), "");
    // ASan reports the node and its emitter if they were not freed.
}

} // namespace
