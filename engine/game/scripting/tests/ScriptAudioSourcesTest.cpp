// A generator bus plays a script audio source: the class the bus names is
// made by the factory the game registers, and its FillBuffer's samples are
// what the bus gives.

#include "game/scripting/ScriptAudioSources.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "sound/bus/GeneratorBus.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using soundengine::GeneratorBus;

// A 1 kHz tone at 0.5 of full scale, 48,000 samples a second.
const char* const kSources = R"(
class Tone : AudioSource {
    float phase = 0.0;
    override void FillBuffer(float[] buffer, int count) {
        for i in 0..<count {
            buffer[i] = 0.5 * Math.Sin(phase);
            phase += 6.2831853 / 48.0;
        }
    }
}
class Mute : AudioSource {}
)";

class ScriptAudioSources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kSources)) << log.Text();
        RunGameScriptConstructors();
        RegisterScriptAudioSources();
    }
    void TearDown() override {
        soundengine::SetGeneratorFactory(nullptr);
        SetScriptInterpretation(0);
    }
    // The bus as the sound system makes it from the game's settings.
    static std::unique_ptr<soundengine::AudioBus> Playing(const char* className) {
        GeneratorBus bus;
        bus.SetClassName(className);
        return bus.Clone();
    }
    LogCapture log;
};

TEST_F(ScriptAudioSources, AToneScriptGivesItsRootMeanSquare) {
    auto bus = Playing("Tone");
    auto& generator = static_cast<GeneratorBus&>(*bus);
    ASSERT_NE(generator.generator, nullptr) << log.Text();
    EXPECT_TRUE(generator.generator->OverridesFillBuffer());
    // One second in chunks of the size the mixer asks for.
    std::vector<float> chunk(1024);
    double sum = 0.0;
    int64_t samples = 0;
    for (int round = 0; round < 47; ++round) {
        ASSERT_EQ(generator.Generate(chunk.data(), int(chunk.size())), int(chunk.size()));
        for (float sample : chunk) sum += double(sample) * sample;
        samples += int64_t(chunk.size());
    }
    const double rms = std::sqrt(sum / double(samples));
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.354 * 0.01);
}

// A class without FillBuffer keeps the default, which is not called; a name
// no class has gives no generator.
TEST_F(ScriptAudioSources, OnlyAnOverridingClassFillsAndAnUnknownNameMakesNone) {
    auto mute = Playing("Mute");
    ASSERT_NE(static_cast<GeneratorBus&>(*mute).generator, nullptr);
    EXPECT_FALSE(static_cast<GeneratorBus&>(*mute).generator->OverridesFillBuffer());
    EXPECT_EQ(static_cast<GeneratorBus&>(*Playing("Nobody")).generator, nullptr);
}

} // namespace
