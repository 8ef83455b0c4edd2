// Script-made particle systems: description tables, property assignment,
// warm-up and the Lua methods, against the real particle system without a
// renderer (so images keep their paths but make no frames).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LuaTestSupport.h"
#include "animation/particles/ParticleNode.h"
#include "lua/ParticleBindings.h"
#include "platform/tests/LogCapture.h"

namespace {

class ParticleBindingsTest : public LuaTest {
protected:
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
};

// Warm-up steps are 16 ms each: the emitter's clock shows them all.
TEST_F(ParticleBindingsTest, WarmupRunsStepsOfSixteenMilliseconds) {
    ParticleNode* node = Make("{warmup = 10, emitter = {emitterType = 'point', duration = 10}}");
    ASSERT_NE(node->emitter, nullptr);
    EXPECT_NEAR(node->emitter->time, 10 * 0.016f, 1e-5f);
}

TEST_F(ParticleBindingsTest, IntegerAndLoopPropertiesOfADescription) {
    ParticleNode* node =
        Make("{creationRate = 2.5, maximum = 40, shader = 2, emitter = {emitterType = 'point', loops = 2.9, "
             "length = 1.5, directionToRotation = true, center = {3, 4}, velocity = {1, 2, 3, 4}}}");
    EXPECT_EQ(node->creationRate, 0);
    EXPECT_EQ(node->maximum, 40);
    EXPECT_EQ(node->shaderIndex, 2);
    ASSERT_NE(dynamic_cast<PointEmitter*>(node->emitter.get()), nullptr);
    EXPECT_EQ(node->emitter->loops, 2);
    EXPECT_FLOAT_EQ(node->emitter->length, 1.5f);
    EXPECT_TRUE(node->emitter->directionToRotation);
    EXPECT_FLOAT_EQ(node->emitter->centerX, 3);
    EXPECT_FLOAT_EQ(node->emitter->centerY, 4);
    EXPECT_EQ(node->emitter->velocity.min.values, (std::vector<float>{2}));
    EXPECT_EQ(node->emitter->velocity.max.values, (std::vector<float>{4}));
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
        {"image", [](Emitter* e) { return dynamic_cast<ImageEmitter*>(e) != nullptr; }},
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

TEST_F(ParticleBindingsTest, AnImageEmitterTakesItsPathAndType) {
    ParticleNode* node =
        Make("{emitter = {emitterType = 'image', image = 'tespath:pics/star.png', imageType = 'alpha'}}");
    auto* emitter = dynamic_cast<ImageEmitter*>(node->emitter.get());
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->imagePath, "pics/star.png");
    EXPECT_EQ(emitter->imageType, kImageEmitterAlpha);
    node = Make("{emitter = {emitterType = 'image', image = 'a.png', imageType = 'anything'}}");
    EXPECT_EQ(static_cast<ImageEmitter*>(node->emitter.get())->imageType, kImageEmitterColor);
}

// Without a renderer no picture loads; the paths are kept for the text.
TEST_F(ParticleBindingsTest, ImagePathsLoseTheirPrefix) {
    ParticleNode* node = Make("{images = {'tespath:pics/a.png', 'b.png'}}");
    EXPECT_EQ(node->imagePaths, (std::vector<std::string>{"pics/a.png", "b.png"}));
    EXPECT_TRUE(node->frames.empty());
    EXPECT_EQ(node->atlasTexture, nullptr);
}

// Script-given sizes are bounded: a refused value is logged and the old one kept.
TEST_F(ParticleBindingsTest, WarmupAndMaximumHaveCaps) {
    LogCapture log;
    ParticleNode* node = Make("{warmup = 100000000, maximum = 2^40}");
    EXPECT_EQ(node->warmup, 0);
    EXPECT_EQ(node->maximum, 0);
    EXPECT_NE(log.Text().find("Particle system: warmup 100000000 refused, the limit is 1000"),
              std::string::npos);
    EXPECT_NE(log.Text().find("Particle system: maximum 1099511627776 refused, the limit is 100000"),
              std::string::npos);
    // Cut to 32 bits, this would be a warm-up of 2^31 - 1 steps.
    ASSERT_EQ(Run("ps2 = particleSystem:new({warmup = -2^32 - 2^31 - 1})"), "");
    EXPECT_EQ(Node("ps2")->warmup, 0);
    ASSERT_EQ(Run("ps.maximum = 100000"), "");
    EXPECT_EQ(node->maximum, 100000);
}

TEST_F(ParticleBindingsTest, AssigningProperties) {
    ParticleNode* node = Make("{transferMode = 'blend', emitter = {emitterType = 'box'}}");
    EXPECT_FALSE(node->additive);
    ASSERT_EQ(Run("ps.maximum = 50 ps.transferMode = 'add' ps.imageChoice = 'rnd'"), "");
    EXPECT_EQ(node->maximum, 50);
    EXPECT_TRUE(node->additive);
    EXPECT_TRUE(node->randomImage);
    ASSERT_EQ(
        Run("ps.imageChoice = 1.25 ps.colorOverLife = {0, 0xff0000, 1, 0x00ff00} ps.sizeOverLife = {0, 1, 'x'}"),
        "");
    EXPECT_FALSE(node->randomImage);
    EXPECT_DOUBLE_EQ(node->frameInterval, 1.25);
    EXPECT_EQ(node->emitter->colorOverLife.colours, (std::vector<uint32_t>{0xff0000, 0x00ff00}));
    EXPECT_EQ(node->emitter->sizeOverLife.values, (std::vector<float>{1}));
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

// update moves the clock, at most 0.05 s a call; draw without a renderer
// draws nothing and does not fail.
TEST_F(ParticleBindingsTest, UpdateAndDraw) {
    ParticleNode* node = Make("{emitter = {emitterType = 'point', duration = 100}}");
    ASSERT_EQ(Run("ps:draw(0.5) ps:draw()"), "");
    int calls = 0;
    for (; calls < 200 && node->emitter->time == 0; ++calls) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(Run(calls % 2 ? "ps:update()" : "ps:updateDraw(0.25)"), "");
    }
    EXPECT_GT(node->emitter->time, 0);
    EXPECT_LE(node->emitter->time, 0.05f * float(calls) + 1e-4f);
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
